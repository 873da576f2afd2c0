#include <gtest/gtest.h>

#include "RecordingWindowSystem.h"
#include "ScriptedDialogs.h"
#include "SendToUO.h"

namespace kalvox {
namespace {

using Calls = std::vector<std::string>;

class SendToUOTest : public testing::Test {
 protected:
  test::RecordingWindowSystem windows;
  test::ScriptedDialogs dialogs;
};

TEST_F(SendToUOTest, NoClientLooksUpBothClassesAndShowsTheNotice) {
  SendToUO("Hallo", windows, dialogs);
  EXPECT_EQ(windows.calls, (Calls{"find Ultima Online -> 0", "find Ultima Online Orion -> 0"}));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "Info");
  EXPECT_EQ(dialogs.shown[0].text, "Bitte zuerst einen entsprechenden Client starten.");
  EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
  EXPECT_TRUE(dialogs.shown[0].topmost);
}

TEST_F(SendToUOTest, ClientMakesFourLookUpsAndTypesEscapeTextReturn) {
  windows.windowsByClass = {{"Ultima Online", 7}, {"Ultima Online Orion", 9}};
  SendToUO("! Hallo", windows, dialogs);
  EXPECT_EQ(windows.calls, (Calls{"find Ultima Online -> 7", "find Ultima Online -> 7", "find Ultima Online -> 7",
                                  "front 7", "key Escape", "type 7 \"\x1b\"", "type 7 \"! Hallo\"",
                                  "find Ultima Online -> 7", "front 7", "key Return"}));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SendToUOTest, OrionClientMakesFiveLookUps) {
  windows.windowsByClass = {{"Ultima Online Orion", 9}};
  SendToUO(".sound", windows, dialogs);
  EXPECT_EQ(windows.calls,
            (Calls{"find Ultima Online -> 0", "find Ultima Online Orion -> 9", "find Ultima Online Orion -> 9",
                   "find Ultima Online Orion -> 9", "front 9", "key Escape", "type 9 \"\x1b\"",
                   "type 9 \".sound\"", "find Ultima Online Orion -> 9", "front 9", "key Return"}));
}

TEST_F(SendToUOTest, EmptyTextAndHighBytesGoOutUnchanged) {
  windows.windowsByClass = {{"Ultima Online", 7}};
  SendToUO("", windows, dialogs);
  SendToUO("\xE4\x80", windows, dialogs);
  EXPECT_EQ(windows.calls[6], "type 7 \"\"");
  EXPECT_EQ(windows.calls[16], "type 7 \"\xE4\x80\"");
}

TEST_F(SendToUOTest, ClientClosingBetweenLookUpsStillRunsEveryStep) {
  windows.windowsByClass = {{"Ultima Online", 7}};
  windows.afterLookUp = [this](int lookUps) {
    if (lookUps == 2) windows.windowsByClass.clear();
  };
  SendToUO("Hallo", windows, dialogs);
  EXPECT_EQ(windows.calls, (Calls{"find Ultima Online -> 7", "find Ultima Online -> 7", "find Ultima Online -> 0",
                                  "front 0", "key Escape", "type 7 \"\x1b\"", "type 7 \"Hallo\"",
                                  "find Ultima Online -> 0", "front 0", "key Return"}));
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace kalvox
