// The client link when the client misbehaves, through the real X11 layer under Xvfb: a client
// that closes in the middle of a long line, one that stops reading input, and a second window of
// the client's class. The sender returns within a bounded time, types nothing into another
// program's window, and a later send works.

#include <gtest/gtest.h>

#include <chrono>

#include "ScriptedDialogs.h"
#include "SendToUO.h"
#include "StandIn.h"
#include "TempDir.h"
#include "VirtualXServer.h"
#include "WaitFor.h"
#include "X11WindowSystem.h"

namespace kalvox::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Far above what a send takes, far below a frozen program.
constexpr auto kBound = 20s;

std::string longLine() {
  std::string line;
  for (int i = 0; line.size() < 200; ++i) line += "Zeile" + std::to_string(i) + " ";
  return line;
}

class ClientFaults : public testing::TestWithParam<bool> {
 protected:
  VirtualXServer server{GetParam()};
  TempDir temp;
  X11WindowSystem windows{server.name().c_str()};
  ScriptedDialogs dialogs;

  std::unique_ptr<StandIn> start(const std::string& log, const std::vector<std::string>& options = {}) {
    return std::make_unique<StandIn>(server, temp.file(log), options);
  }
  // Sends and returns how long the send took.
  Clock::duration timedSend(const std::string& text) {
    const auto begin = Clock::now();
    SendToUO(text, windows, dialogs);
    return Clock::now() - begin;
  }
  // What another program received, once a mark typed into it afterwards has arrived (keys
  // arrive in order, so anything typed before would be there too).
  std::string receivedBeforeMark(StandIn& other) {
    const WindowHandle window = windows.findWindowByClass("Texteditor");
    windows.typeIntoWindow(window, "#");
    EXPECT_TRUE(waitFor([&] { return other.received().ends_with("#"); }, 10s));
    std::string got = other.received();
    if (!got.empty()) got.pop_back();
    return got;
  }
};

TEST_P(ClientFaults, AClientClosingMidLineGetsNoMoreAndNoOtherWindowGetsTheRest) {
  const auto other = start("other.log", {"--class", "Texteditor", "--title", "Notizen"});
  auto client = start("client.log", {"--close-after", "20"});
  const std::string line = longLine();
  EXPECT_LT(timedSend(line), kBound);
  ASSERT_TRUE(client->process().waitForExit(10s));
  EXPECT_EQ(client->received(), "\x1b\x1b" + line.substr(0, 20));
  std::string leaked = receivedBeforeMark(*other);
  // The typing stops once the client's window is gone. Keys reach whichever window holds the
  // focus when the server handles them, so a client that vanishes between the check and the next
  // key can pass that one character on (the one after those it still received but never read),
  // and the Return key goes to the window now in front: never the rest of the line.
  if (leaked.ends_with("\r")) leaked.pop_back();
  EXPECT_LE(leaked.size(), 1u) << testing::PrintToString(leaked);

  // A new client gets the next line whole.
  client = start("client2.log");
  SendToUO("danach", windows, dialogs);
  ASSERT_TRUE(client->waitForReceived(sentLine("danach").size(), 10s));
  EXPECT_EQ(client->received(), sentLine("danach"));
}

TEST_P(ClientFaults, AHangingClientDoesNotFreezeTheSenderAndALaterSendWorks) {
  const auto other = start("other.log", {"--class", "Texteditor", "--title", "Notizen"});
  auto client = start("hanging.log", {"--hang-after", "5"});
  const std::string line = longLine();
  EXPECT_LT(timedSend(line), kBound);
  EXPECT_LT(timedSend(line), kBound);
  EXPECT_TRUE(client->process().running());
  EXPECT_EQ(receivedBeforeMark(*other), "") << "the other program got keys meant for the client";

  client.reset();  // the user ends the hung client and starts it again
  client = start("client.log");
  SendToUO("wieder da", windows, dialogs);
  ASSERT_TRUE(client->waitForReceived(sentLine("wieder da").size(), 10s));
  EXPECT_EQ(client->received(), sentLine("wieder da"));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_P(ClientFaults, ASecondWindowOfTheClientsClassGetsWholeLinesOrNone) {
  const auto first = start("first.log");
  SendToUO("eins", windows, dialogs);
  ASSERT_TRUE(first->waitForReceived(sentLine("eins").size(), 10s));
  const auto second = start("second.log", {"--title", "Ultima Online (2)"});
  SendToUO("zwei", windows, dialogs);
  SendToUO("drei", windows, dialogs);
  const std::string all = sentLine("eins") + sentLine("zwei") + sentLine("drei");
  ASSERT_TRUE(waitFor([&] { return first->received().size() + second->received().size() >= all.size(); }, 20s));
  // Each window holds whole lines, in order: no line was split between the two.
  const std::vector<std::string> lines{sentLine("eins"), sentLine("zwei"), sentLine("drei")};
  std::string a = first->received(), b = second->received();
  for (const auto& sent : lines) {
    if (a.starts_with(sent)) a.erase(0, sent.size());
    else if (b.starts_with(sent)) b.erase(0, sent.size());
    else ADD_FAILURE() << "a line arrived split: " << first->received().size() << "/" << second->received().size();
  }
  EXPECT_EQ(a + b, "");
}

INSTANTIATE_TEST_SUITE_P(, ClientFaults, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });

}  // namespace
}  // namespace kalvox::test
