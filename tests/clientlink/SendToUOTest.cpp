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
// arrive whole is ended with Escape, so the game drops it instead of sending part of it. Without
// the leading Escape taken nothing is typed (the chat line may hold the player's own text); a
// Return not taken leaves the line unsent, and the send says so.
TEST_F(SendToUOTest, TheClientGetsEscapeTheEscapeCharacterTheTextAndReturnOrEscapeWhenTheTextBroke) {
  struct Case {
    const char* name;
    std::map<std::string, WindowHandle, std::less<>> windowsByClass;
    std::string text;
    std::size_t bytesTaken;
    std::size_t keysTaken;
    WindowHandle client;
    int lookUps;
    Lines received;
    SendOutcome outcome;
  };
  const std::map<std::string, WindowHandle, std::less<>> both{{"Ultima Online", 7}, {"Ultima Online Orion", 9}};
  const std::map<std::string, WindowHandle, std::less<>> orion{{"Ultima Online Orion", 9}};
  const Case cases[] = {
      {"both classes: the first wins", both, "! Hallo", kEveryByte, kEveryByte, 7, 4,
       {"<Escape>", "\x1b", "! Hallo", "<Return>"}, SendOutcome::Sent},
      {"only Orion", orion, ".sound", kEveryByte, kEveryByte, 9, 5, {"<Escape>", "\x1b", ".sound", "<Return>"},
       SendOutcome::Sent},
      {"empty text", both, "", kEveryByte, kEveryByte, 7, 4, {"<Escape>", "\x1b", "", "<Return>"}, SendOutcome::Sent},
      {"bytes above 127 unchanged", both, "\xE4\x80", kEveryByte, kEveryByte, 7, 4,
       {"<Escape>", "\x1b", "\xE4\x80", "<Return>"}, SendOutcome::Sent},
      {"text stops midway", both, "! Hallo", 4, kEveryByte, 7, 4, {"<Escape>", "\x1b", "! H", "<Escape>"},
       SendOutcome::Dropped},
      {"the Escape character does not arrive: the text is not typed", orion, "Hallo", 0, kEveryByte, 9, 5,
       {"<Escape>", "", "<Escape>"}, SendOutcome::Dropped},
      {"the Escape key is not taken: nothing is typed", both, "Hallo", kEveryByte, 0, 7, 3, {}, SendOutcome::Dropped},
      {"the Return key is not taken", both, "Hallo", kEveryByte, 1, 7, 4, {"<Escape>", "\x1b", "Hallo"},
       SendOutcome::ReturnNotTaken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingWindowSystem fresh;
    fresh.windowsByClass = c.windowsByClass;
    fresh.bytesTaken = c.bytesTaken;
    fresh.keysTaken = c.keysTaken;
    EXPECT_EQ(SendToUO(c.text, fresh, dialogs), c.outcome);
    EXPECT_EQ(fresh.received[c.client], c.received);
    EXPECT_EQ(fresh.received.size(), 1u) << "another window received something";
    EXPECT_EQ(fresh.lookUps(), c.lookUps);
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

// The client closes, or another program comes to the front and the system will not bring the
// client back, before a step: no key goes to whatever is in front instead, nothing more is typed,
// and the outcome says the line was not sent.
TEST_F(SendToUOTest, AClientThatLeavesTheFrontGetsNoMoreAndNoOtherWindowGetsItsKeys) {
  constexpr WindowHandle kKalvox = 3, kOther = 5, kClient = 7;
  struct Case {
    const char* name;
    int afterLookUp;  // the look-up after which the scene changes
    bool closes;      // the client closes, or else another program takes the front
    Lines received;
    int lookUps;
    SendOutcome outcome;
  };
  const Case cases[] = {
      {"closes before it is brought to the front", 2, true, {}, 3, SendOutcome::Dropped},
      {"closes once the text is typed", 4, true, {"<Escape>", "\x1b", "Hallo"}, 4, SendOutcome::ReturnNotTaken},
      {"another program takes the front before Return", 4, false, {"<Escape>", "\x1b", "Hallo"}, 4,
       SendOutcome::ReturnNotTaken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingWindowSystem fresh;
    fresh.windowsByClass = {{"Ultima Online", kClient}};
    fresh.inFront = kKalvox;
    fresh.afterLookUp = [&](int lookUps) {
      if (lookUps != c.afterLookUp) return;
      if (c.closes) fresh.windowsByClass.clear();
      // A client that closed is in front no more; its closing brings the window behind it there.
      fresh.inFront = c.closes ? kKalvox : kOther;
      fresh.refusedFront.insert(kClient);
    };
    EXPECT_EQ(SendToUO("Hallo", fresh, dialogs), c.outcome);
    EXPECT_EQ(fresh.received[kClient], c.received);
    EXPECT_EQ(fresh.received.size(), 1u) << "another window received something";
    EXPECT_EQ(fresh.lookUps(), c.lookUps);
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace kalvox
