// The Windows entry dialog's field under Wine. A single-line edit control cuts a pasted text at
// its first line break, so the dialog hands a paste to the entry's rule: a text with a break
// inside is refused with the notice, a copied line pastes without its break.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AppState.h"
#include "EingabeX.h"
#include "MacrobearbeitungX.h"
#include "ScriptedDialogs.h"
#include "Win1252.h"

namespace kalvox {
namespace {

using Lines = std::vector<std::string>;

class EntryDialogWin32 : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
  }
  void TearDown() override { EXPECT_EQ(dialogs.takeErrorBoxes(), Lines{}) << "unexpected errors"; }

  HWND edit1() const { return FindWindowExW(entry.handle(), nullptr, L"Edit", nullptr); }

  std::wstring fieldText() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit1())) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit1(), text.data(), static_cast<int>(text.size()))));
    return text;
  }

  // The field holds text with the caret at its end, as after typing it.
  void typeInField(const std::wstring& text) {
    SetWindowTextW(edit1(), text.c_str());
    SendMessageW(edit1(), EM_SETSEL, text.size(), text.size());
  }

  // Pastes into the field by the keys the edit control knows, or as its context menu does.
  void pasteBy(UINT keys) {
    if (keys == 0) {
      SendMessageW(edit1(), WM_PASTE, 0, 0);
      return;
    }
    BYTE pressed[256]{};
    pressed[keys == 'V' ? VK_CONTROL : VK_SHIFT] = 0x80;
    SetKeyboardState(pressed);
    SendMessageW(edit1(), WM_KEYDOWN, keys, 0);
    if (keys == 'V') SendMessageW(edit1(), WM_CHAR, 0x16, 0);  // as TranslateMessage makes it
    BYTE released[256]{};
    SetKeyboardState(released);
  }

  void putOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(entry.handle()));
    EmptyClipboard();
    const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), text.c_str(), size);
    GlobalUnlock(memory);
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    CloseClipboard();
  }

  AppState state;
  test::ScriptedDialogs dialogs;
  TMacrobearbeitung editor{state, dialogs, nullptr};
  TEingabe entry{state, dialogs, editor};
};

TEST_F(EntryDialogWin32, APasteWithABreakInsideIsRefusedWithTheNoticeAndACopiedLinePastesWithoutItsBreak) {
  const std::string lineBreak = cp1252(
      "Der Text enthält einen Zeilenumbruch, doch jeder Eintrag ist eine Zeile der Macrodatei. "
      "Bitte den Text in eine Zeile schreiben!");
  const std::wstring nearTheLimit(75, L'x');
  struct Case {
    const char* name;
    UINT keys;  // 'V': Ctrl+V, VK_INSERT: Shift+Insert, 0: WM_PASTE as the context menu sends it
    std::wstring typed;
    std::wstring clipboard;
    std::wstring field;  // afterwards
    bool notice;
  };
  const Case cases[] = {
      {"two lines", 0, L"Hallo ", L"Seid gegr\u00FC\u00DFt!\n: winkt", L"Hallo ", true},
      {"two lines by Ctrl+V", 'V', L"Hallo ", L"eins\r\nzwei", L"Hallo ", true},
      {"two lines by Shift+Insert", VK_INSERT, L"Hallo ", L"eins\nzwei", L"Hallo ", true},
      {"a copied line", 0, L"Hallo ", L"Gr\u00FC\u00DFe \u263A\r\n", L"Hallo Gr\u00FC\u00DFe \u263A", false},
      {"a copied line by Shift+Insert", VK_INSERT, L"", L"\r\nwinkt\r\n", L"winkt", false},
      {"up to the typing limit", 'V', nearTheLimit, L"abcdefg\r\n", nearTheLimit + L"abcd", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.shown.clear();
    typeInField(c.typed);
    putOnClipboard(c.clipboard);
    pasteBy(c.keys);
    EXPECT_EQ(fieldText(), c.field);
    EXPECT_EQ(dialogs.texts(), c.notice ? Lines{lineBreak} : Lines{});
    for (const auto& shown : dialogs.shown) EXPECT_EQ(shown.title, "Hinweis");
    if (!c.notice) {
      // Pasted as typed: undone by Ctrl+Z.
      SendMessageW(edit1(), EM_UNDO, 0, 0);
      EXPECT_EQ(fieldText(), c.typed);
    }
  }
}

}  // namespace
}  // namespace kalvox
