// The send into stand-ins that take typed text as ClassicUO (frames, the chat line's prefixes, the
// 100-character cut, the focus, "Activate chat after Enter") and Orion (ConsoleNeedEnter) do on
// Windows, run under Wine: each line must go out in its mode with its whole text, whatever the
// frame rate and the option, which the sender learns from the client's files beside its program.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ChatTable.h"
#include "PlatformWindowSystem.h"
#include "ScriptedDialogs.h"
#include "SendToUO.h"
#include "TempDir.h"
#include "ToolPaths.h"
#include "Win1252.h"

namespace kalvox {
namespace {

using Clock = std::chrono::steady_clock;
using Lines = std::vector<std::string>;

constexpr UINT kMarkMessage = WM_APP + 1;  // the stand-in records "mark" once it has read it

// Wine shows the Linux file system as drive Z:.
std::string windowsPath(std::string path) {
  for (char& c : path) c = c == '/' ? '\\' : c;
  return "Z:" + path;
}

void pumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// A program started with plain arguments (no quotes or backslashes at their ends), ended with
// the test.
class Program {
 public:
  Program(const std::string& program, const Lines& arguments) {
    std::string commandLine = "\"" + program + "\"";
    for (const auto& argument : arguments) commandLine += " \"" + argument + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &info_) != 0;
  }
  ~Program() {
    if (!started_) return;
    TerminateProcess(info_.hProcess, 99);
    WaitForSingleObject(info_.hProcess, 5000);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  bool started() const { return started_; }

 private:
  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

// Kalvox's main window: in front before each line, as after the user's double-click.
class MainWindow {
 public:
  MainWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "KalvoxTestMainWindow";
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(WS_EX_TOPMOST, windowClass.lpszClassName, "Kalvox 5.2", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              600, 100, 285, 523, nullptr, nullptr, windowClass.hInstance, nullptr);
  }
  ~MainWindow() { DestroyWindow(window_); }
  bool comeToFront() {
    SetForegroundWindow(window_);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    do {
      pumpMessages();
      if (GetForegroundWindow() == window_) return true;
      Sleep(1);
    } while (Clock::now() < deadline);
    return false;
  }

 private:
  HWND window_ = nullptr;
};

using test::chatLine;
using test::expectWholeInParts;
using test::lostLines;
using test::whatItDid;
using test::saidLine;
using test::saidLines;
using test::shownLog;
using Line = test::ChatTableLine;

enum class Client { ClassicUO, Orion };

struct ClientSetup {
  Client client;
  int fps;  // ClassicUO's
  bool chatAfterEnter;  // Orion: ConsoleNeedEnter
};

std::string setupName(const ClientSetup& setup) {
  return (setup.client == Client::Orion ? std::string("Orion") : "ClassicUO_" + std::to_string(setup.fps) + "fps") +
         (setup.chatAfterEnter ? "_ChatAfterEnter" : "");
}
void PrintTo(const ClientSetup& setup, std::ostream* out) { *out << setupName(setup); }

class ChatModesUnderWine : public testing::TestWithParam<ClientSetup> {
 protected:
  // The client's folder as it keeps it, with the option as set up: ClassicUO's profile of the
  // character "Held" (account "acc", server "srv", the last one played), or Orion's options file.
  void startClient(const Lines& more = {}) {
    const ClientSetup& setup = GetParam();
    const bool orion = setup.client == Client::Orion;
    const std::string program = dir.file(orion ? "OrionUO.exe" : "ClassicUO.exe");
    ASSERT_TRUE(CopyFileA(windowsPath(KALVOX_STANDIN_PATH).c_str(), program.c_str(), FALSE));
    Lines options{"--record", record};
    if (orion) {
      test::writeBytes(dir.file("orion_options.cfg"), std::string("ConsoleNeedEnter=") +
                                                           (setup.chatAfterEnter ? "yes" : "no") + "\r\n");
      options.insert(options.end(),
                     {"--chat", "orion", "--class", "Orion UO Client", "--title", "Ultima Online - Held"});
    } else {
      const std::string profiles = dir.file("Data\\Profiles\\");
      std::filesystem::create_directories(profiles + "acc\\srv\\Held");
      test::writeBytes(profiles + "lastcharacter.json",
                       R"([{"AccountName":"acc","ServerName":"srv","LastCharacterName":"Held"}])");
      test::writeBytes(profiles + "acc\\srv\\Held\\profile.json",
                       std::string(R"({"activate_chat_after_enter": )") + (setup.chatAfterEnter ? "true" : "false") +
                           "}\r\n");
      const Lines classicUo{"--chat", "classicuo", "--fps", std::to_string(setup.fps), "--title",
                            "Held - ClassicUO - 1.1.0.20"};
      options.insert(options.end(), classicUo.begin(), classicUo.end());
    }
    if (setup.chatAfterEnter) options.push_back("--chat-after-enter");
    options.insert(options.end(), more.begin(), more.end());
    client = std::make_unique<Program>(program, options);
    ASSERT_TRUE(client->started());
    const char* className = orion ? "Orion UO Client" : "SDL_app";
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline && (FindWindowA(className, nullptr) == nullptr || recorded().empty())) Sleep(10);
    window = FindWindowA(className, nullptr);
    ASSERT_NE(window, nullptr) << "the stand-in did not open its window";
  }

  Lines recorded() const {
    std::string content;
    try {
      content = test::readBytes(record);
    } catch (...) {
      return {};
    }
    Lines lines;
    for (std::size_t start = 0, end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(content.substr(start, end - start));
    }
    return lines;
  }

  // Waits until the client has handled all that was sent; what it did meanwhile, but the keys
  // and characters it read.
  Lines settled() {
    const auto marks = [&] {
      const Lines lines = recorded();
      return std::count(lines.begin(), lines.end(), "mark");
    };
    const auto before = marks();
    PostMessageA(window, kMarkMessage, 0, 0);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (marks() == before && Clock::now() < deadline) {
      pumpMessages();
      Sleep(2);
    }
    EXPECT_GT(marks(), before) << "the client does not read its messages";
    const Lines lines = recorded();
    const Lines did = whatItDid(lines, seen);
    seen = lines.size();
    return did;
  }

  // Sends the line as Kalvox does: into the client found, with its chat setting read from the
  // profile beside it.
  SendReport send(const std::string& text) {
    return SendToUO(text, *windows, dialogs, ClientMatcher::builtIn(), chatAfterEnterFrom(chatSettings, std::nullopt));
  }

  // Sends the lines one after the other, each checked for what the client said for it, and for
  // nothing dropped, no macro fired and nothing left in the chat line.
  void expectSaid(const std::vector<Line>& lines) {
    for (const Line& l : lines) {
      SCOPED_TRACE(l.text);
      ASSERT_TRUE(mainWindow.comeToFront());
      EXPECT_EQ(send(l.text), SendOutcome::Sent);
      const Lines did = settled();
      EXPECT_EQ(saidLines(did), l.said) << "the client did:\n" << shownLog(did);
      EXPECT_TRUE(lostLines(did).empty()) << "lost:\n" << shownLog(lostLines(did));
    }
  }

  test::TempDir dir;
  std::string record = dir.file("record.txt");
  std::unique_ptr<Program> client;
  HWND window = nullptr;
  std::size_t seen = 0;
  MainWindow mainWindow;
  std::unique_ptr<WindowSystem> windows = makePlatformWindowSystem();
  test::ScriptedDialogs dialogs;
  ClientChatSettings chatSettings;
};

TEST_P(ChatModesUnderWine, EachLineGoesOutInItsModeWithItsWholeText) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  // Each character takes a frame here: at the lower rate, short lines keep the test short.
  expectSaid(GetParam().fps == 15 ? test::everyModeShort() : test::everyModeAndCharacter());
  EXPECT_TRUE(dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(, ChatModesUnderWine,
                         testing::Values(ClientSetup{Client::ClassicUO, 60, false},
                                         ClientSetup{Client::ClassicUO, 15, false},
                                         ClientSetup{Client::ClassicUO, 60, true},
                                         ClientSetup{Client::ClassicUO, 15, true},
                                         ClientSetup{Client::Orion, 0, false}, ClientSetup{Client::Orion, 0, true}),
                         [](const auto& info) { return setupName(info.param); });

// ClassicUO sends at most 100 characters of a line and keeps the rest in its chat line; Escape
// leaves a draft there, and the line is appended to it.
using ChatLineUnderWine = ChatModesUnderWine;

TEST_P(ChatLineUnderWine, ALongLineGoesOutWholeInPartsAndADraftGetsTheLineAppended) {
  ASSERT_NO_FATAL_FAILURE(startClient({"--draft", "Hallo "}));
  expectSaid({{"Welt", {saidLine("speech", "Hallo Welt")}}});
  std::string story;
  for (int word = 1; story.size() < 230; ++word) {
    story += (word > 1 ? " Satz" : "Satz") + std::to_string(word);
  }
  ASSERT_TRUE(mainWindow.comeToFront());
  EXPECT_EQ(send(": " + story), SendOutcome::Sent);
  expectWholeInParts(settled(), "emote", story);
  // Nothing of it waits in the chat line for the next line.
  expectSaid({chatLine("", "speech", "danach")});
}

INSTANTIATE_TEST_SUITE_P(, ChatLineUnderWine, testing::Values(ClientSetup{Client::ClassicUO, 60, false}),
                         [](const auto& info) { return setupName(info.param); });

}  // namespace
}  // namespace kalvox
