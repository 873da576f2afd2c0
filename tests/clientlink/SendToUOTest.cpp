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

// The notice says what it always said; in a Wayland session it adds how to start an SDL client
// in an X11 window, which Kalvox can see.
TEST_F(SendToUOTest, NoClientListsTheWindowsOnceShowsTheNoticeAndSendsNothing) {
  const std::string notice = "Bitte zuerst einen entsprechenden Client starten.";
  const std::string waylandLine =
      "\nIn einer Wayland-Sitzung sieht Kalvox nur X11-Fenster: den Client mit SDL_VIDEO_DRIVER=x11 starten "
      "(SDL2: SDL_VIDEODRIVER=x11).";
  for (const bool wayland : {false, true}) {
    SCOPED_TRACE(wayland ? "Wayland" : "X11 or Windows");
    test::RecordingWindowSystem fresh;
    test::ScriptedDialogs scripted;
    fresh.wayland = wayland;
    fresh.windows = {{3, "firefox", "Navigator", "ClassicUO - Download", "firefox"}};
    EXPECT_EQ(SendToUO("Hallo", fresh, scripted), SendOutcome::NoClient);
    EXPECT_EQ(fresh.calls, (Lines{"list 1"}));
    EXPECT_TRUE(fresh.received.empty());
    ASSERT_EQ(scripted.shown.size(), 1u);
    EXPECT_EQ(scripted.shown[0].title, "Info");
    EXPECT_EQ(scripted.shown[0].text, wayland ? notice + waylandLine : notice);
    EXPECT_EQ(scripted.shown[0].icon, MessageIcon::Information);
    EXPECT_TRUE(scripted.shown[0].topmost);
  }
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
      {"both classes: the first wins", both, "! Hallo", kEveryByte, 7, 1,
       {"<Escape>", "\x1b", "! Hallo", "<Return>"}, SendOutcome::Sent},
      {"only Orion", orion, ".sound", kEveryByte, 9, 1, {"<Escape>", "\x1b", ".sound", "<Return>"}, SendOutcome::Sent},
      {"empty text", both, "", kEveryByte, 7, 1, {"<Escape>", "\x1b", "", "<Return>"}, SendOutcome::Sent},
      {"bytes above 127 unchanged", both, "\xE4\x80", kEveryByte, 7, 1, {"<Escape>", "\x1b", "\xE4\x80", "<Return>"},
       SendOutcome::Sent},
      {"text stops midway", both, "! Hallo", 4, 7, 1, {"<Escape>", "\x1b", "! H", "<Escape>"}, SendOutcome::Dropped},
      {"the Escape character does not arrive", orion, "Hallo", 0, 9, 1, {"<Escape>", "", "", "<Escape>"},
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

// The window the matcher takes gets the whole line, the windows that only look like a client
// nothing; the player's rules reach the send.
TEST_F(SendToUOTest, TheMatchedWindowGetsTheLineAndTheDecoysNothing) {
  const std::vector<TopLevelWindow> decoys = {
      {11, "firefox", "Navigator", "ClassicUO - Download", "firefox"},
      {12, "SDL_app", "", "DOOM", "Doom.exe"},
      {14, "CabinetWClass", "", "Ultima Online", "explorer.exe"},
  };
  const TopLevelWindow classicUO{13, "SDL_app", "", "[Razor] Held", "ClassicUO.exe"};
  const TopLevelWindow shard{15, "ShardFenster", "", "Mein Shard", "MeinShard.exe"};
  const ClientMatcher withRule({{"", "MeinShard.exe", "", "Spielfenster.txt, Zeile 1"}});
  struct Case {
    const char* name;
    TopLevelWindow client;
    const ClientMatcher& matcher;
  };
  for (const Case& c : {Case{"ClassicUO", classicUO, ClientMatcher::builtIn()}, Case{"the player's client", shard, withRule}}) {
    SCOPED_TRACE(c.name);
    test::RecordingWindowSystem fresh;
    fresh.windows = decoys;
    fresh.windows.insert(fresh.windows.begin() + 1, c.client);
    EXPECT_EQ(SendToUO("Hallo", fresh, dialogs, c.matcher), SendOutcome::Sent);
    EXPECT_EQ(fresh.received[c.client.handle], (Lines{"<Escape>", "\x1b", "Hallo", "<Return>"}));
    EXPECT_EQ(fresh.received.size(), 1u) << "another window received something";
    EXPECT_EQ(fresh.lookUps(), 1);
  }
  EXPECT_TRUE(dialogs.shown.empty());
  test::RecordingWindowSystem onlyShard;
  onlyShard.windows = {shard};
  EXPECT_EQ(SendToUO("Hallo", onlyShard, dialogs), SendOutcome::NoClient) << "no rule of the player's";
}

}  // namespace
}  // namespace kalvox
