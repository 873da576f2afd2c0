// The program's texts and file names read by their characters on Windows, whatever the system's
// ANSI code page: Windows-1252 (the usual German system), UTF-8 ("Use Unicode UTF-8 for worldwide
// language support") or another. The test program runs once for each (see CMakeLists.txt).

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Dialogs.h"
#include "FileCodePage.h"
#include "MacroFileNotice.h"
#include "Win1252.h"
#include "Win32Dialogs.h"

namespace kalvox::win32ui {
namespace {

using namespace std::chrono_literals;

// The run for another code page says which one it set up, so a setup that did not take fails
// rather than testing the usual code page twice.
TEST(ProgramTexts, RunsUnderTheAnsiCodePageItWasStartedFor) {
  const char* expected = std::getenv("KALVOX_EXPECTED_ANSI_CODE_PAGE");
  EXPECT_EQ(GetACP(), expected ? static_cast<UINT>(std::atoi(expected)) : kWindows1252);
}

std::vector<std::wstring> staticTextsOf(HWND box) {
  std::vector<std::wstring> texts;
  for (HWND child = FindWindowExW(box, nullptr, L"Static", nullptr); child != nullptr;
       child = FindWindowExW(box, child, L"Static", nullptr)) {
    wchar_t text[512] = {};
    // The icon is a static control too, without a text.
    if (GetWindowTextW(child, text, 512) > 0) texts.emplace_back(text);
  }
  return texts;
}

// Shows the box on a thread of its own, finds it by its title, reads its text and answers it.
struct ShownBox {
  bool found = false;
  std::vector<std::wstring> texts;
  MessageAnswer answer = MessageAnswer::Ok;
};

ShownBox showAndAnswer(const MessageSpec& spec, const std::wstring& title, WPARAM button) {
  auto answer = std::async(std::launch::async, [spec] { return Win32Dialogs().showMessage(spec); });
  ShownBox shown;
  HWND box = nullptr;
  for (const auto deadline = std::chrono::steady_clock::now() + 10s;
       box == nullptr && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
    box = FindWindowW(L"#32770", title.c_str());
  }
  if (box == nullptr) {
    // Closes whatever box came, by whatever title, so the thread ends.
    while (answer.wait_for(20ms) != std::future_status::ready) {
      if (HWND other = FindWindowW(L"#32770", nullptr)) PostMessageW(other, WM_CLOSE, 0, 0);
    }
    return shown;
  }
  shown.found = true;
  shown.texts = staticTextsOf(box);
  PostMessageW(box, WM_COMMAND, button, 0);
  shown.answer = answer.get();
  return shown;
}

TEST(ProgramTexts, MessageBoxesShowTheirTitleAndTextByTheirCharacters) {
  // A file name with umlauts and ß, as the open dialog gives it: in the ANSI code page.
  const std::optional<std::string> path = toCodePage(L"C:\\Spiele\\J\u00f6rg\\Gr\u00fc\u00dfe.mpd", CP_ACP);
  ASSERT_TRUE(path.has_value());
  const ShownBox notice = showAndAnswer(missingMacroFileNotice(*path), L"Kalvox Hinweis", IDOK);
  ASSERT_TRUE(notice.found) << "no box titled \"Kalvox Hinweis\"";
  EXPECT_EQ(notice.texts, std::vector<std::wstring>{L"Die Datei C:\\Spiele\\J\u00f6rg\\Gr\u00fc\u00dfe.mpd existiert "
                                                    L"nicht mehr und kann nicht geladen werden!"});

  const MessageSpec question{"Best\xe4tigung", "Soll der selektierte Sprachtext wirklich gel\xf6sscht werden?",
                             MessageButtons::YesNo, MessageIcon::Question};
  const ShownBox asked = showAndAnswer(question, L"Best\u00e4tigung", IDNO);
  ASSERT_TRUE(asked.found) << "no box titled \"Best\u00e4tigung\"";
  EXPECT_EQ(asked.texts, std::vector<std::wstring>{L"Soll der selektierte Sprachtext wirklich gel\u00f6sscht werden?"});
  EXPECT_EQ(asked.answer, MessageAnswer::No);
}

}  // namespace
}  // namespace kalvox::win32ui
