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
    Lines received;
    SendOutcome outcome;
  };
  const std::map<std::string, WindowHandle, std::less<>> both{{"Ultima Online", 7}, {"Ultima Online Orion", 9}};
  const std::map<std::string, WindowHandle, std::less<>> orion{{"Ultima Online Orion", 9}};
  const Case cases[] = {
      {"both classes: the first wins", both, "! Hallo", kEveryByte, kEveryByte, 7,
       {"<Escape>", "\x1b", "! Hallo", "<Return>"}, SendOutcome::Sent},
      {"only Orion", orion, ".sound", kEveryByte, kEveryByte, 9, {"<Escape>", "\x1b", ".sound", "<Return>"},
       SendOutcome::Sent},
      {"empty text", both, "", kEveryByte, kEveryByte, 7, {"<Escape>", "\x1b", "", "<Return>"}, SendOutcome::Sent},
      {"bytes above 127 unchanged", both, "\xE4\x80", kEveryByte, kEveryByte, 7,
       {"<Escape>", "\x1b", "\xE4\x80", "<Return>"}, SendOutcome::Sent},
      {"text stops midway", both, "! Hallo", 4, kEveryByte, 7, {"<Escape>", "\x1b", "! H", "<Escape>"},
       SendOutcome::Stopped},
      {"the Escape character does not arrive: the text is not typed", orion, "Hallo", 0, kEveryByte, 9,
       {"<Escape>", "", "<Escape>"}, SendOutcome::Stopped},
      {"the Escape key is not taken: nothing is typed", both, "Hallo", kEveryByte, 0, 7, {}, SendOutcome::Dropped},
      {"the Return key is not taken", both, "Hallo", kEveryByte, 1, 7, {"<Escape>", "\x1b", "Hallo"},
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
    EXPECT_EQ(fresh.lookUps(), 1);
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
    Lines received;  // ClassicUO drops the Escape character, and its Escape leaves the chat line be
  };
  const Case cases[] = {{"ClassicUO", classicUO, ClientMatcher::builtIn(), {"<Escape>", "Hallo", "<Return>"}},
                        {"the player's client", shard, withRule, {"<Escape>", "\x1b", "Hallo", "<Return>"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingWindowSystem fresh;
    fresh.windows = decoys;
    fresh.windows.insert(fresh.windows.begin() + 1, c.client);
    EXPECT_EQ(SendToUO("Hallo", fresh, dialogs, c.matcher), SendOutcome::Sent);
    EXPECT_EQ(fresh.received[c.client.handle], c.received);
    EXPECT_EQ(fresh.received.size(), 1u) << "another window received something";
    EXPECT_EQ(fresh.lookUps(), 1);
  }
  EXPECT_TRUE(dialogs.shown.empty());
  test::RecordingWindowSystem onlyShard;
  onlyShard.windows = {shard};
  EXPECT_EQ(SendToUO("Hallo", onlyShard, dialogs), SendOutcome::NoClient) << "no rule of the player's";
}

// The client closes, or another program comes to the front and the system will not bring the
// client back, before a step: no key goes to whatever is in front instead, nothing more is typed,
// and the outcome says the line was not sent.
TEST_F(SendToUOTest, AClientThatLeavesTheFrontGetsNoMoreAndNoOtherWindowGetsItsKeys) {
  constexpr WindowHandle kKalvox = 3, kOther = 5, kClient = 7;
  struct Case {
    const char* name;
    std::string atCall;  // the scene changes as this call is made...
    int occurrence;      // ...for this time
    bool closes;         // the client closes, or else another program takes the front
    Lines received;
    SendOutcome outcome;
  };
  const Case cases[] = {
      {"closes before it is brought to the front", "front 7", 1, true, {}, SendOutcome::Dropped},
      {"closes once the text is typed", "front 7", 2, true, {"<Escape>", "\x1b", "Hallo"}, SendOutcome::ReturnNotTaken},
      {"another program takes the front before Return", "front 7", 2, false, {"<Escape>", "\x1b", "Hallo"},
       SendOutcome::ReturnNotTaken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingWindowSystem fresh;
    fresh.windowsByClass = {{"Ultima Online", kClient}};
    fresh.inFront = kKalvox;
    int seen = 0;
    fresh.afterCall = [&](const std::string& call) {
      if (call != c.atCall || ++seen != c.occurrence) return;
      if (c.closes) fresh.windowsByClass.clear();
      // A client that closed is in front no more; its closing brings the window behind it there.
      fresh.inFront = c.closes ? kKalvox : kOther;
      fresh.refusedFront.insert(kClient);
    };
    EXPECT_EQ(SendToUO("Hallo", fresh, dialogs), c.outcome);
    EXPECT_EQ(fresh.received[kClient], c.received);
    EXPECT_EQ(fresh.received.size(), 1u) << "another window received something";
  }
  EXPECT_TRUE(dialogs.shown.empty());
}


const TopLevelWindow kClassicUO{13, "SDL_app", "", "Held - ClassicUO - 1.1.0.20", "ClassicUO.exe"};

// The calls of a send that moved nothing but the pauses and reads, for checking where it waited.
Lines waits(const Lines& calls) {
  Lines kept;
  for (const std::string& call : calls) {
    if (call.starts_with("pause") || call.starts_with("read") || call.starts_with("front")) kept.push_back(call);
  }
  return kept;
}

// ClassicUO takes the focus a while after it came to the front, and acts on a prefix in the frame
// after it: the send gives it that time, and twice the frame when the client cannot confirm it
// has read the prefix. A client in front already needs no time for the focus.
TEST_F(SendToUOTest, ClassicUOGetsTimeForTheFocusAndForTheSwitchOfItsChatMode) {
  struct Case {
    const char* name;
    bool inFront;
    bool confirms;
    Lines waits;
  };
  const Case cases[] = {
      {"came to the front", false, true, {"front 13", "pause 300", "read 13", "read 13", "pause 70", "front 13"}},
      {"in front already", true, true, {"front 13", "read 13", "pause 70", "front 13"}},
      {"cannot confirm its input", true, false, {"front 13", "read 13", "pause 140", "front 13"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingWindowSystem fresh;
    fresh.windows = {kClassicUO};
    fresh.inFront = c.inFront ? kClassicUO.handle : 0;
    fresh.confirmsInput = c.confirms;
    EXPECT_EQ(SendToUO(": winkt", fresh, dialogs), SendOutcome::Sent);
    EXPECT_EQ(fresh.received[kClassicUO.handle], (Lines{"<Escape>", ": ", "winkt", "<Return>"}));
    EXPECT_EQ(waits(fresh.calls), c.waits);
  }
}

// With the client's "chat after Enter" on, a Return opens the chat before the text; the option is
// asked of the client found, and only of a client that has it.
TEST_F(SendToUOTest, ChatAfterEnterIsAskedOfTheClientFoundAndOpensTheChatFirst) {
  std::vector<std::string> asked;
  const ChatAfterEnterLookup lookup = [&](const ClientMatch& match) {
    asked.push_back(match.window.title);
    return true;
  };
  test::RecordingWindowSystem classicUO;
  classicUO.windows = {kClassicUO};
  EXPECT_EQ(SendToUO("Hallo", classicUO, dialogs, ClientMatcher::builtIn(), lookup), SendOutcome::Sent);
  EXPECT_EQ(classicUO.received[kClassicUO.handle], (Lines{"<Escape>", "<Return>", "Hallo", "<Return>"}));
  EXPECT_EQ(asked, (Lines{kClassicUO.title}));

  test::RecordingWindowSystem classic;
  classic.windowsByClass = {{"Ultima Online", 7}};
  EXPECT_EQ(SendToUO("Hallo", classic, dialogs, ClientMatcher::builtIn(), lookup), SendOutcome::Sent);
  EXPECT_EQ(classic.received[7], (Lines{"<Escape>", "\x1b", "Hallo", "<Return>"}));
  EXPECT_EQ(asked.size(), 1u) << "the classic client has no such option";
}

// A modifier key still down from the hotkey that started the send is waited for; if it stays
// down, the line is refused before anything reaches the client. Nor is a line typed that holds a
// control byte, nor into a client running with rights above Kalvox's.
TEST_F(SendToUOTest, NothingReachesTheClientWithAKeyHeldAControlByteOrTheClientOutOfReach) {
  struct Case {
    const char* name;
    std::string line;
    int modifierChecksHeld;
    bool elevated;
    SendOutcome outcome;
    std::string problem;
  };
  const std::string keysHeld =
      "Eine Taste (Strg, Alt, Umschalt, AltGr oder Windows) blieb gedr\xFC" "ckt; die Zeile wurde nicht gesendet.";
  const Case cases[] = {
      {"a key let go within the limit", "Hallo", 50, false, SendOutcome::Sent, ""},
      {"a key held on", "Hallo", 1000, false, SendOutcome::Refused, keysHeld},
      {"a Tab in the line", "Hallo\tdu", 0, false, SendOutcome::Refused,
       "Die Zeile enth\xE4lt an Stelle 6 ein Steuerzeichen (0x09); sie wurde nicht gesendet."},
      {"the client runs as administrator", "Hallo", 0, true, SendOutcome::Refused,
       "Der Client l\xE4uft als Administrator, Kalvox nicht; Windows verwirft dann jede Eingabe. Bitte Kalvox ebenfalls "
       "als Administrator starten oder den Client ohne."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingWindowSystem fresh;
    fresh.windowsByClass = {{"Ultima Online", 7}};
    fresh.modifierChecksHeld = c.modifierChecksHeld;
    fresh.elevated = c.elevated;
    const SendReport report = SendToUO(c.line, fresh, dialogs);
    EXPECT_EQ(report.outcome, c.outcome);
    EXPECT_EQ(report.problem, c.problem);
    if (c.outcome == SendOutcome::Sent) {
      EXPECT_EQ(fresh.paused, std::chrono::milliseconds(1000)) << "waited for the key";
    } else {
      EXPECT_TRUE(fresh.received.empty());
      EXPECT_LE(fresh.paused, std::chrono::milliseconds(2000));
    }
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

// A line that stops midway is never ended with Return. The classic client's chat line is
// emptied with Escape; ClassicUO's Escape leaves it, so nothing more is pressed. The report says
// what happened, and for a split line how many parts went out.
TEST_F(SendToUOTest, ALineThatStopsMidwayIsNotSentAndTheReportSaysHowFarItGot) {
  const std::string longLine = std::string(90, 'a') + " " + std::string(20, 'b');  // two parts in ClassicUO
  struct Case {
    const char* name;
    std::string line;
    std::size_t bytesTaken;
    Typed shortTyping;
    Lines received;
    std::string problem;
    bool chatAfterEnter = false;
  };
  const Case cases[] = {
      {"ClassicUO loses the focus", ": winkt", 4, Typed::Stopped, {"<Escape>", ": ", "wi"},
       "Die Zeile kam nicht ganz an (der Client wurde geschlossen oder verlor den Fokus); sie wurde nicht gesendet."},
      {"ClassicUO hangs in the second part", longLine, 95, Typed::Hung,
       {"<Escape>", std::string(90, 'a'), "<Return>", "bbbbb"},
       "Von 2 Teilen der langen Zeile wurden 1 gesendet. Der Client reagiert nicht; die Zeile wurde nicht gesendet."},
      {"with chat after Enter only the Returns that send count", longLine, 95, Typed::Hung,
       {"<Escape>", "<Return>", std::string(90, 'a'), "<Return>", "<Return>", "bbbbb"},
       "Von 2 Teilen der langen Zeile wurden 1 gesendet. Der Client reagiert nicht; die Zeile wurde nicht gesendet.",
       true},
      {"Wine has too few spare keys", "Hallo", 0, Typed::NoKey, {"<Escape>", ""},
       "Die Zeile braucht mehr Zeichen, die das Tastaturlayout nicht hat, als Ersatztasten frei sind (unter Wine "
       "sechs); sie wurde nicht gesendet. Bitte die Zeile teilen."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingWindowSystem fresh;
    fresh.windows = {kClassicUO};
    fresh.bytesTaken = c.bytesTaken;
    fresh.shortTyping = c.shortTyping;
    const SendReport report = SendToUO(c.line, fresh, dialogs, ClientMatcher::builtIn(),
                                       [&](const ClientMatch&) { return c.chatAfterEnter; });
    EXPECT_EQ(report.outcome, SendOutcome::Stopped);
    EXPECT_EQ(report.problem, c.problem);
    EXPECT_EQ(fresh.received[kClassicUO.handle], c.received);
  }
}

}  // namespace

}  // namespace kalvox
