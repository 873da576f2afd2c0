#include <gtest/gtest.h>

#include <limits>

#include "RecordingWindowSystem.h"
#include "ScriptedDialogs.h"
#include "SendToUO.h"

namespace kalvox {
namespace {

using Lines = std::vector<std::string>;

constexpr std::size_t kEveryByte = std::numeric_limits<std::size_t>::max();

class SendToUOTest : public testing::Test {
 protected:
  test::RecordingWindowSystem windows;
  test::ScriptedDialogs dialogs;
};

TEST_F(SendToUOTest, NoClientLooksUpBothClassesInOrderShowsTheNoticeAndSendsNothing) {
  EXPECT_EQ(SendToUO("Hallo", windows, dialogs), SendOutcome::NoClient);
  EXPECT_EQ(windows.calls, (Lines{"find Ultima Online -> 0", "find Ultima Online Orion -> 0"}));
  EXPECT_TRUE(windows.received.empty());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "Info");
  EXPECT_EQ(dialogs.shown[0].text, "Bitte zuerst einen entsprechenden Client starten.");
  EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
  EXPECT_TRUE(dialogs.shown[0].topmost);
}

// What the client receives, in order, and how often it is looked up; a line that does not
// arrive whole is ended with Escape, so the game drops it instead of sending part of it.
TEST_F(SendToUOTest, TheClientGetsEscapeTheEscapeCharacterTheTextAndReturnOrEscapeWhenTheTextBroke) {
  struct Case {
    const char* name;
    std::map<std::string, WindowHandle, std::less<>> windowsByClass;
    std::string text;
    std::size_t bytesTaken;
    WindowHandle client;
    int lookUps;
    Lines received;
    SendOutcome outcome;
  };
  const std::map<std::string, WindowHandle, std::less<>> both{{"Ultima Online", 7}, {"Ultima Online Orion", 9}};
  const std::map<std::string, WindowHandle, std::less<>> orion{{"Ultima Online Orion", 9}};
  const Case cases[] = {
      {"both classes: the first wins", both, "! Hallo", kEveryByte, 7, 4,
       {"<Escape>", "\x1b", "! Hallo", "<Return>"}, SendOutcome::Sent},
      {"only Orion", orion, ".sound", kEveryByte, 9, 5, {"<Escape>", "\x1b", ".sound", "<Return>"}, SendOutcome::Sent},
      {"empty text", both, "", kEveryByte, 7, 4, {"<Escape>", "\x1b", "", "<Return>"}, SendOutcome::Sent},
      {"bytes above 127 unchanged", both, "\xE4\x80", kEveryByte, 7, 4, {"<Escape>", "\x1b", "\xE4\x80", "<Return>"},
       SendOutcome::Sent},
      {"text stops midway", both, "! Hallo", 4, 7, 4, {"<Escape>", "\x1b", "! H", "<Escape>"}, SendOutcome::Dropped},
      {"the Escape character does not arrive", orion, "Hallo", 0, 9, 5, {"<Escape>", "", "", "<Escape>"},
       SendOutcome::Dropped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingWindowSystem fresh;
    fresh.windowsByClass = c.windowsByClass;
    fresh.bytesTaken = c.bytesTaken;
    EXPECT_EQ(SendToUO(c.text, fresh, dialogs), c.outcome);
    EXPECT_EQ(fresh.received[c.client], c.received);
    EXPECT_EQ(fresh.received.size(), 1u) << "another window received something";
    EXPECT_EQ(fresh.lookUps(), c.lookUps);
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

// Every step runs though the client closed after the second look-up: the text goes to the
// handle looked up before, and the keys to whatever is in front.
TEST_F(SendToUOTest, ClientClosingBetweenLookUpsStillRunsEveryStep) {
  windows.windowsByClass = {{"Ultima Online", 7}};
  windows.afterLookUp = [this](int lookUps) {
    if (lookUps == 2) windows.windowsByClass.clear();
  };
  SendToUO("Hallo", windows, dialogs);
  EXPECT_EQ(windows.received[7], (Lines{"\x1b", "Hallo"}));
  EXPECT_EQ(windows.received[0], (Lines{"<Escape>", "<Return>"}));
  EXPECT_EQ(windows.lookUps(), 4);
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace kalvox
