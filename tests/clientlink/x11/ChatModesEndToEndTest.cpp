// kalvox-send into a stand-in that takes typed text as ClassicUO does on Linux (frames, the chat
// line's prefixes, the 100-character cut, SDL's focus delay, "Activate chat after Enter"), under
// Xvfb with openbox: each line must go out in its mode with its whole text, whatever the frame
// rate and the option, which the sender learns from the client's profile beside its program.

#include <gtest/gtest.h>

#include <algorithm>

#include "ChatTable.h"
#include "StandIn.h"
#include "TempDir.h"
#include "VirtualXServer.h"
#include "WaitFor.h"
#include "Win1252.h"
#include "X11WindowSystem.h"

namespace kalvox::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kClass = "ClassicUO.bin.x86_64";
constexpr const char* kTitle = "Held - ClassicUO - 1.1.0.20";
// Past any one send on a busy machine; a sender that is right needs a few frames a line.
constexpr auto kSendLimit = 30s;

struct Setup {
  int fps;
  bool chatAfterEnter;
};

std::string setupName(const Setup& setup) {
  return std::to_string(setup.fps) + "fps" + (setup.chatAfterEnter ? "_ChatAfterEnter" : "");
}
void PrintTo(const Setup& setup, std::ostream* out) { *out << setupName(setup); }

using Line = ChatTableLine;

class ChatModesEndToEnd : public testing::TestWithParam<Setup> {
 protected:
  // Starts the client, from its folder with the profile that matches its option, and waits until
  // it has the keyboard focus as SDL sees it.
  void startClient(const std::vector<std::string>& more = {}) {
    const std::string program = classicUoFolder(temp.path() + "ClassicUO/", GetParam().chatAfterEnter);
    std::vector<std::string> options{"--chat", "classicuo", "--fps", std::to_string(GetParam().fps), "--class",
                                     kClass, "--title", kTitle};
    if (GetParam().chatAfterEnter) options.push_back("--chat-after-enter");
    options.insert(options.end(), more.begin(), more.end());
    client = std::make_unique<StandIn>(server, temp.file("client.log"), options, Toolkit::Xlib, program);
    ASSERT_TRUE(client->waitForLine("focus in", 1, 20s)) << "the client never got the focus";
    window = windows.findWindowByClass(kClass);
    ASSERT_NE(window, 0u);
  }

  // Runs kalvox-send with the text; a status other than the one expected fails the test. What
  // it printed goes to `printed`.
  int kalvoxSend(const std::string& text, int expected = 0) {
    std::vector<std::string> environment = server.environment();
    environment.insert(environment.end(), {"XDG_DATA_HOME=" + temp.path(), "WAYLAND_DISPLAY=", "XDG_SESSION_TYPE=x11"});
    const std::string output = temp.file("send" + std::to_string(++sends) + ".out");
    ChildProcess send({KALVOX_SEND, win1252ToUtf8(text)}, environment, output);
    const int status = send.waitForExit(kSendLimit).value_or(-1);
    printed = readBytes(output);
    if (status != expected) ADD_FAILURE() << "kalvox-send ended with " << status << ": " << printed;
    return status;
  }

  // What the client did since the last look: its log but the keys and characters read.
  std::vector<std::string> didSinceLastLook() {
    const auto lines = client->logLines();
    std::vector<std::string> did = whatItDid(lines, seen);
    seen = lines.size();
    return did;
  }

  // Waits until the client has handled everything sent so far; what it did meanwhile.
  std::vector<std::string> settled() {
    EXPECT_TRUE(client->markAndWait(server.display(), window, 20s)) << "the client does not read its input";
    return didSinceLastLook();
  }

  static void expectNothingLost(const std::vector<std::string>& did) {
    EXPECT_TRUE(lostLines(did).empty()) << "lost:\n" << shownLog(lostLines(did));
  }

  // Sends the lines one after the other, each checked for what the client said for it.
  void expectSaid(const std::vector<Line>& lines) {
    for (const Line& l : lines) {
      SCOPED_TRACE(l.text);
      kalvoxSend(l.text);
      const auto did = settled();
      EXPECT_EQ(saidLines(did), l.said) << "the client did:\n" << shownLog(did);
      expectNothingLost(did);
    }
  }

  VirtualXServer server{Session::XvfbOpenbox};
  TempDir temp;
  X11WindowSystem windows{server.name().c_str()};
  std::unique_ptr<StandIn> client;
  WindowHandle window = 0;
  std::size_t seen = 0;
  int sends = 0;
  std::string printed;  // what the last kalvox-send printed
};

TEST_P(ChatModesEndToEnd, EachLineGoesOutInItsModeWithItsWholeText) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  expectSaid(everyModeAndCharacter());
}

INSTANTIATE_TEST_SUITE_P(, ChatModesEndToEnd,
                         testing::Values(Setup{60, false}, Setup{15, false}, Setup{60, true}, Setup{15, true}),
                         [](const auto& info) { return setupName(info.param); });

// The client sends at most 100 characters of a line and keeps the rest in its chat line: a longer
// line goes out in parts, each in the line's mode, that together hold all of it.
using LongLineEndToEnd = ChatModesEndToEnd;

TEST_P(LongLineEndToEnd, ALineOverAHundredCharactersGoesOutWholeInParts) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  std::string story;
  for (int word = 1; story.size() < 230; ++word) {
    story += (word > 1 ? " Satz" : "Satz") + std::to_string(word);
  }
  story += cp1252(" – Ende.");
  kalvoxSend(": " + story);
  expectWholeInParts(settled(), "emote", story);
  // A word longer than a message has no blank to cut at: the line is refused, nothing typed.
  kalvoxSend(cp1252("Höö") + std::string(150, 'o') + "!", 3);
  EXPECT_NE(printed.find("ein Wort, das l"), std::string::npos) << printed;
  // Nothing of the long lines waits in the chat line for the next one.
  expectSaid({chatLine("", "speech", "danach")});
}

INSTANTIATE_TEST_SUITE_P(, LongLineEndToEnd, testing::Values(Setup{60, false}, Setup{15, true}),
                         [](const auto& info) { return setupName(info.param); });

// Escape does not empty the chat line: a draft the player left there stays, and the line is
// appended to it.
using DraftEndToEnd = ChatModesEndToEnd;

TEST_P(DraftEndToEnd, ADraftLeftInTheChatLineGetsTheLineAppended) {
  ASSERT_NO_FATAL_FAILURE(startClient({"--draft", "Hallo "}));
  expectSaid({{"Welt", {saidLine("speech", "Hallo Welt")}}, chatLine(": ", "emote", "winkt")});
}

INSTANTIATE_TEST_SUITE_P(, DraftEndToEnd, testing::Values(Setup{60, false}, Setup{60, true}),
                         [](const auto& info) { return setupName(info.param); });

// The player double-clicks a line in Kalvox's window, so the client has lost the focus. SDL
// takes the focus coming back into effect only a while after it came, and drops text meanwhile.
using FocusEndToEnd = ChatModesEndToEnd;

TEST_P(FocusEndToEnd, ALineSentWhileAnotherWindowWasInFrontArrivesWhole) {
  ASSERT_NO_FATAL_FAILURE(startClient());
  const StandIn kalvox(server, temp.file("kalvox.log"), {"--class", "kalvox", "--title", "Kalvox 5.2"});
  const WindowHandle mainWindow = windows.findWindowByClass("kalvox");
  ASSERT_NE(mainWindow, 0u);
  std::size_t focusLost = 0;
  for (const Line& l : {chatLine(": ", "emote", "winkt"), chatLine("", "speech", "Hallo Welt")}) {
    windows.bringToFront(mainWindow);
    ASSERT_TRUE(client->waitForLine("focus out", ++focusLost, 20s)) << "the client kept the focus";
    expectSaid({l});
  }
  EXPECT_EQ(kalvox.received(), "");
}

INSTANTIATE_TEST_SUITE_P(, FocusEndToEnd, testing::Values(Setup{60, false}),
                         [](const auto& info) { return setupName(info.param); });

}  // namespace
}  // namespace kalvox::test
