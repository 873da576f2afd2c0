#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "FakeWin32Api.h"
#include "PrintableText.h"
#include "ScriptedDialogs.h"
#include "SendToUO.h"
#include "Win1252.h"
#include "Win32WindowSystem.h"

namespace kalvox::win32 {
namespace {

using Calls = std::vector<std::string>;

// Kalvox runs on thread 1 with its window 3; the client's window 7 belongs to thread 2 and hands
// its focus to its child 8, which takes the characters; window 5 is another program's.
class Win32Layer : public testing::Test {
 protected:
  Win32Layer() {
    auto fake = std::make_unique<test::FakeWin32Api>();
    api = fake.get();
    api->threadOf = {{7, 2}, {8, 2}, {3, 1}, {5, 4}};
    api->focusPassesTo = {{7, 8}};
    api->parents = {{8, 7}};
    api->windowsByClass = {{"Ultima Online", 7}};
    api->zOrder = {3, 7};
    windows = std::make_unique<Win32WindowSystem>(std::move(fake), Waits{.frontMs = 400, .keyTakenMs = 500, .characterMs = 300});
  }
  test::FakeWin32Api* api;
  std::unique_ptr<Win32WindowSystem> windows;
};

TEST_F(Win32Layer, TypingAttachesFocusesSendsEveryByteUnsignedToTheFocusAndDetaches) {
  api->foreground = 7;
  EXPECT_EQ(windows->typeIntoWindow(7, "a\xE4\x80"), Typed::Whole);
  EXPECT_EQ(api->received, (Calls{"char 97", "char 228", "char 128"}));
  EXPECT_EQ(api->callsStartingWith({"attach", "setFocus", "send", "detach"}),
            (Calls{"attach 1 2", "setFocus 7", "send 8 258 97 1 300", "send 8 258 228 1 300", "send 8 258 128 1 300",
                   "detach 1 2"}));
}

// The SDL clients' windows are Unicode windows, the classic client's an ANSI one; with "Use
// Unicode UTF-8 for worldwide language support" the ANSI code page is UTF-8, where a byte above
// 127 sent to a Unicode window would arrive as U+FFFD.
TEST_F(Win32Layer, EveryCharacterArrivesAsItselfInAnsiAndUnicodeWindowsUnderEitherCodePage) {
  struct Case {
    const char* name;
    bool unicodeWindow;
    bool ansiCodePageIsUtf8;
  };
  const std::string line = "\x1b" + kalvox::test::printableWindows1252();
  for (const Case c : {Case{"ANSI window, code page 1252", false, false}, Case{"ANSI window, UTF-8", false, true},
                       Case{"Unicode window, code page 1252", true, false}, Case{"Unicode window, UTF-8", true, true}}) {
    SCOPED_TRACE(c.name);
    api->unicodeWindows = c.unicodeWindow ? std::set<Hwnd>{8} : std::set<Hwnd>{};
    api->ansiCodePageIsUtf8 = c.ansiCodePageIsUtf8;
    api->foreground = 7;
    api->received.clear();
    api->calls.clear();
    EXPECT_EQ(windows->typeIntoWindow(7, line), Typed::Whole);
    Calls expected;
    for (const unsigned char byte : line) {
      expected.push_back("char " + std::to_string(c.unicodeWindow ? win1252ToUnicode(byte) : byte));
    }
    EXPECT_EQ(api->received, expected);
    // Asked of the window that takes the characters, the focus, not of the top-level window.
    EXPECT_EQ(api->callsStartingWith({"unicode"}), Calls{c.unicodeWindow ? "unicode 8 -> 1" : "unicode 8 -> 0"});
  }
}

TEST_F(Win32Layer, AFailedAttachSendsNothingAndDoesNotDetach) {
  api->foreground = 7;
  api->attachSucceeds = false;
  EXPECT_EQ(windows->typeIntoWindow(7, "Hallo"), Typed::NoFocus);
  const std::initializer_list<std::string_view> acting = {"attach", "detach", "setFocus", "send"};
  EXPECT_EQ(api->callsStartingWith(acting), (Calls{"attach 1 2 fails"}));
  // A client that has closed leaves the handle without a thread: nothing to attach to.
  api->attachSucceeds = true;
  api->foreground = 9;
  api->calls.clear();
  EXPECT_EQ(windows->typeIntoWindow(9, "Hallo"), Typed::NoFocus);
  EXPECT_EQ(api->callsStartingWith(acting), Calls{});
  EXPECT_TRUE(api->received.empty());
}

// A character handed to a client that is not in front, or whose focus sits in another window,
// may be taken for something else than typed text; it is not handed over at all.
TEST_F(Win32Layer, NothingIsTypedUnlessTheClientIsInFrontWithTheFocusWithinIt) {
  struct Case {
    const char* name;
    Hwnd foreground;
    std::map<Hwnd, Hwnd> focusPassesTo;
    std::set<int> heldKeys;
    Typed typed;
    Calls acting;
  };
  const Case cases[] = {
      {"another program in front", 5, {{7, 8}}, {}, Typed::NoFocus, {}},
      {"Kalvox's own window in front", 3, {{7, 8}}, {}, Typed::NoFocus, {}},
      {"the focus goes to another program's window", 7, {{7, 5}}, {}, Typed::NoFocus,
       {"attach 1 2", "setFocus 7", "detach 1 2"}},
      {"Ctrl held", 7, {{7, 8}}, {0x11}, Typed::KeysHeld, {}},
      {"in front, the focus on its child", 7, {{7, 8}}, {}, Typed::Whole,
       {"attach 1 2", "setFocus 7", "send 8 258 104 1 300", "send 8 258 105 1 300", "detach 1 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    api->foreground = c.foreground;
    api->focusPassesTo = c.focusPassesTo;
    api->heldKeys = c.heldKeys;
    api->received.clear();
    api->calls.clear();
    EXPECT_EQ(windows->typeIntoWindow(7, "hi"), c.typed);
    EXPECT_EQ(api->callsStartingWith({"attach", "detach", "setFocus", "send"}), c.acting);
    EXPECT_EQ(api->received.size(), c.typed == Typed::Whole ? 2u : 0u);
  }
}

// What comes after a character the client did not take as meant is not sent: it would change the
// line or go to a client that no longer listens.
TEST_F(Win32Layer, TypingStopsMidwaySayingWhy) {
  struct Case {
    const char* name;
    std::function<void()> afterSecond;  // what happens once the client has the second character
    bool closesAfterSecond;
    Typed typed;
  };
  const Case cases[] = {
      {"another program comes to the front", [&] { api->foreground = 5; }, false, Typed::Stopped},
      {"the player presses Alt", [&] { api->heldKeys = {0x12}; }, false, Typed::KeysHeld},
      {"the client closes", {}, true, Typed::Stopped},  // last: its windows are gone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    windows->beginSend();
    api->threadOf = {{7, 2}, {8, 2}, {3, 1}, {5, 4}};
    api->foreground = 7;
    api->heldKeys.clear();
    api->received.clear();
    int characters = 0;
    api->afterCharacter = [&] {
      if (++characters == 2 && c.afterSecond) c.afterSecond();
    };
    api->messagesHandled = c.closesAfterSecond ? 2 : -1;
    api->closesWhenItStops = c.closesAfterSecond;
    EXPECT_EQ(windows->typeIntoWindow(7, "abcdef"), c.typed);
    EXPECT_EQ(api->received, (Calls{"char 97", "char 98"}));
  }
}

TEST_F(Win32Layer, AWindowOfTheOwnThreadIsTypedIntoWithoutAttaching) {
  api->foreground = 3;
  EXPECT_EQ(windows->typeIntoWindow(3, "x"), Typed::Whole);
  EXPECT_EQ(api->callsStartingWith({"attach", "setFocus", "send"}), (Calls{"setFocus 3", "send 3 258 120 1 300"}));
}

TEST_F(Win32Layer, ACharacterNotHandledInTimeEndsTheText) {
  api->foreground = 7;
  api->messagesHandled = 2;
  EXPECT_EQ(windows->typeIntoWindow(7, "abcdef"), Typed::Hung);
  EXPECT_EQ(api->received, (Calls{"char 97", "char 98"}));
  EXPECT_EQ(api->callsStartingWith({"send", "detach"}),
            (Calls{"send 8 258 97 1 300", "send 8 258 98 1 300", "send 8 258 99 1 300", "detach 1 2"}));
  // The same for a Unicode window, in a new send (the one above gave up on the client).
  windows->beginSend();
  api->unicodeWindows = {8};
  api->messagesHandled = 1;
  api->received.clear();
  api->calls.clear();
  EXPECT_EQ(windows->typeIntoWindow(7, "\xE4\x80x"), Typed::Hung);
  EXPECT_EQ(api->received, (Calls{"char 228"}));
  EXPECT_EQ(api->callsStartingWith({"send", "detach"}),
            (Calls{"sendW 8 258 228 1 300", "sendW 8 258 8364 1 300", "detach 1 2"}));
}

TEST_F(Win32Layer, KeyPressIsTwoRecordsDownThenUpWithEveryOtherField0) {
  api->foreground = 3;  // a window of Kalvox's own thread: nothing to wait for, one SendInput
  windows->tapKey(Key::Return, 3);
  api->foreground = 7;  // the client: key-down and key-up go out one by one
  windows->tapKey(Key::Return, 7);
  // The scan code is asked once for each record.
  EXPECT_EQ(api->callsStartingWith({"map"}), (Calls{"map 13 0", "map 13 0", "map 13 0", "map 13 0"}));
  ASSERT_EQ(api->records.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const KeyboardInput& record = api->records[i];
    EXPECT_EQ(record.type, 1u);
    EXPECT_EQ(record.wVk, 0x0D);
    EXPECT_EQ(record.wScan, 0x1C);
    EXPECT_EQ(record.dwFlags, i % 2 == 0 ? 0u : 2u);
    EXPECT_EQ(record.time, 0u);
    EXPECT_EQ(record.dwExtraInfo, 0u);
  }
}

TEST_F(Win32Layer, KeyIsReleasedOnceTheThreadInFrontHasReadItsKeyDown) {
  api->foreground = 7;
  EXPECT_TRUE(windows->tapKey(Key::Escape, 7));
  EXPECT_EQ(api->received, (Calls{"key 27"}));
  // The key-up goes out only after the client's key-down showed in the shared key state.
  EXPECT_EQ(api->callsStartingWith({"attach", "detach", "sendInput", "keyState 27 -> -32768"}),
            (Calls{"attach 1 2", "sendInput 1", "keyState 27 -> -32768", "sendInput 1", "detach 1 2"}));
}

// The release of the double-click that started the line, and the pointer moving on over the
// list: while attached they would stand ahead of the key in the shared queue.
TEST_F(Win32Layer, InputForKalvoxsOwnWindowsDoesNotHoldUpTheKeyAndIsHandedBackAfterwards) {
  api->foreground = 7;
  api->ownInput = {"button up"};
  api->ownInputArriving = {"move 1", "move 2"};
  EXPECT_TRUE(windows->tapKey(Key::Escape, 7));
  EXPECT_EQ(api->received, (Calls{"key 27"}));
  EXPECT_LT(api->now, 10u);
  EXPECT_EQ(api->handedBack, (Calls{"button up", "move 1", "move 2"}));
  // The client is woken after each taking, and the input handed back only once the key is
  // through and the threads are apart again.
  EXPECT_EQ(api->callsStartingWith({"sendInput", "wake", "detach", "handBack"}),
            (Calls{"sendInput 1", "wake 7", "wake 7", "sendInput 1", "detach 1 2", "handBack 3"}));
}

// A key a hung client did not read in time counts as not taken: a late Escape would clear the
// line typed after it. One whose key state never showed the key (Wine can lose it) but that
// still answers a message has read its input.
TEST_F(Win32Layer, KeyPressGivesUpWaitingAfterItsTimeLimitAndCountsTheKeyTakenOnlyWhenTheClientAnswers) {
  struct Case {
    const char* name;
    int messagesHandled;
    bool taken;
    std::uint64_t waited;
  };
  for (const Case& c : {Case{"hung", 0, false, 500 + 200}, Case{"answering", -1, true, 500}}) {
    SCOPED_TRACE(c.name);
    api->foreground = 7;
    api->clientReadsKeys = false;
    api->messagesHandled = c.messagesHandled;
    api->calls.clear();
    const std::uint64_t before = api->now;
    EXPECT_EQ(windows->tapKey(Key::Escape, 7), c.taken);
    EXPECT_EQ(api->now - before, c.waited);
    EXPECT_EQ(api->callsStartingWith({"sendInput", "send", "detach"}),
              (Calls{"sendInput 1", "send 7 0 0 0 200", "sendInput 1", "detach 1 2"}));
    EXPECT_TRUE(api->received.empty());
    windows->beginSend();
  }
}

// A key is pressed only while the client it is meant for is in front: pressed otherwise, it would
// close a dialog or send a line in another program. A client of Kalvox's own thread, or one whose
// input cannot be attached, gets the key unwatched.
TEST_F(Win32Layer, AKeyGoesOnlyIntoTheClientInFront) {
  struct Case {
    const char* name;
    Hwnd foreground;
    Hwnd client;
    bool attachSucceeds;
    bool taken;
    Calls pressing;
  };
  const Case cases[] = {
      {"the client in front", 7, 7, true, true, {"sendInput 1", "sendInput 1"}},
      {"no window in front", 0, 7, true, false, {}},
      {"Kalvox's own window in front", 3, 7, true, false, {}},
      {"another program in front", 5, 7, true, false, {}},
      {"the client has closed", 5, 0, true, false, {}},
      {"a client of Kalvox's own thread", 3, 3, true, true, {"sendInput 2"}},
      {"the client's input cannot be attached", 7, 7, false, true, {"sendInput 2"}},
      {"the client's focus in another program's window", 7, 7, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    api->foreground = c.foreground;
    api->attachSucceeds = c.attachSucceeds;
    // The client's thread gives its focus away, and will not take it back.
    const bool focusElsewhere = std::string_view(c.name).find("focus") != std::string_view::npos;
    api->focusPassesTo = {{7, focusElsewhere ? 5 : 8}};
    api->setFocus(focusElsewhere ? 5 : 8);
    api->calls.clear();
    EXPECT_EQ(windows->tapKey(Key::Escape, c.client), c.taken);
    EXPECT_EQ(api->callsStartingWith({"sendInput"}), c.pressing);
  }
}

// A press on Kalvox's own window (the user double-clicks a second line) cannot be set aside
// without activating that window, and while it waits in the shared queue the client reads no key:
// a key is then not pressed at all, or, when the press came after it, no longer waited for.
TEST_F(Win32Layer, APressOnKalvoxsOwnWindowAheadOfTheKeyMeansTheKeyIsNotTakenAndNotWaitedFor) {
  struct Case {
    const char* name;
    std::deque<std::string> waiting;
    std::deque<std::string> arriving;
    Calls pressing;
  };
  const Case cases[] = {
      {"waiting before the key", {"move", "press left"}, {}, {}},
      {"arriving while the key waits", {}, {"move", "press left"}, {"sendInput 1", "sendInput 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    api->foreground = 7;
    api->ownInput = c.waiting;
    api->ownInputArriving = c.arriving;
    api->handedBack.clear();
    api->calls.clear();
    const std::uint64_t before = api->now;
    EXPECT_FALSE(windows->tapKey(Key::Escape, 7));
    EXPECT_LT(api->now - before, 10u);
    EXPECT_TRUE(api->received.empty());
    EXPECT_EQ(api->callsStartingWith({"sendInput"}), c.pressing);
    // The press stays for Kalvox to handle; what stood before it is handed back.
    EXPECT_EQ(api->ownInput, (std::deque<std::string>{"press left"}));
    EXPECT_EQ(api->handedBack, (Calls{"move"}));
    EXPECT_EQ(api->callsStartingWith({"detach"}), (Calls{"detach 1 2"}));
    api->ownInput.clear();
  }
}

TEST_F(Win32Layer, BringingToFrontWaitsUntilTheWindowIsInFrontWithinItsTimeLimit) {
  api->foreground = 3;
  api->frontAfterSleeps = 2;
  windows->bringToFront(7);
  // It returns once the window is in front, the activation having been handed to its thread.
  EXPECT_EQ(api->foreground, 7u);
  EXPECT_EQ(api->callsStartingWith({"front", "send"}), (Calls{"front 7", "send 7 0 0 0 400"}));
  const std::uint64_t inFront = api->now;
  EXPECT_LT(inFront, 400u);
  api->frontAfterSleeps = -1;  // from now on the system refuses
  windows->bringToFront(7);    // already in front: no wait
  EXPECT_EQ(api->now, inFront);
  windows->bringToFront(9);    // never comes: given up after 400 ms
  EXPECT_EQ(api->now, inFront + 400);
  api->calls.clear();
  windows->bringToFront(0);  // a client gone meanwhile: nothing to wait for
  EXPECT_EQ(api->callsStartingWith({"send", "sleep"}), Calls{});
  EXPECT_EQ(api->now, inFront + 400);
  api->messagesHandled = 0;  // a hung client takes no message, so no activation either: no wait
  api->calls.clear();
  windows->bringToFront(7);
  EXPECT_EQ(api->callsStartingWith({"sleep"}), Calls{});
}

TEST_F(Win32Layer, ClientTakesEscapeKeyThenCharacter27ThenTheTextThenReturnThoughKeysAreQueued) {
  kalvox::test::ScriptedDialogs dialogs;
  api->foreground = 3;  // Kalvox's own window, just clicked
  api->frontAfterSleeps = 3;
  SendToUO("! Gr\xFC\xDF" "e", *windows, dialogs);
  EXPECT_EQ(api->received, (Calls{"key 27", "char 27", "char 33", "char 32", "char 71", "char 114", "char 252",
                                  "char 223", "char 101", "key 13"}));
  EXPECT_TRUE(dialogs.shown.empty());
}

// A client that does not answer in time is given up for the rest of the send: a hung client costs
// the send one wait, not one at every step, and gets nothing more. A press on Kalvox's window
// ahead of the Escape key costs none. The next send tries the client afresh.
TEST_F(Win32Layer, AHungOrHeldUpClientCostsASendOneWaitAtMostAndGetsNothingMore) {
  struct Case {
    const char* name;
    int messagesHandled;
    std::deque<std::string> ownInput;
    Calls received;
    SendOutcome outcome;
  };
  const Case cases[] = {
      {"hung before the send", 0, {}, {}, SendOutcome::Dropped},
      // The activation, the character 27 and "a" are handled, "b" no more.
      {"hangs after its first character", 3, {}, {"key 27", "char 27", "char 97"}, SendOutcome::Stopped},
      {"a press on Kalvox's window waits ahead of the Escape key", -1, {"press left"}, {}, SendOutcome::Dropped},
  };
  kalvox::test::ScriptedDialogs dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    api->foreground = 3;
    api->frontAfterSleeps = 0;
    api->messagesHandled = c.messagesHandled;
    api->ownInput = c.ownInput;
    api->received.clear();
    const std::uint64_t before = api->now;
    EXPECT_EQ(SendToUO("abc", *windows, dialogs), c.outcome);
    const std::uint64_t waited = api->now - before;
    std::printf("%s: %llu ms waited\n", c.name, static_cast<unsigned long long>(waited));
    EXPECT_LE(waited, 500u) << "more than the longest single wait";
    EXPECT_EQ(api->received, c.received);

    api->messagesHandled = -1;  // the client is back and reads what waited for it; the press is handled
    api->sleep(1);
    api->ownInput.clear();
    api->received.clear();
    api->foreground = 3;
    EXPECT_EQ(SendToUO("abc", *windows, dialogs), SendOutcome::Sent);
    EXPECT_EQ(api->received, (Calls{"key 27", "char 27", "char 97", "char 98", "char 99", "key 13"}));
  }
}

TEST_F(Win32Layer, ForegroundTitleIsReadIntoABufferOf255) {
  api->titles = {{7, "Ultima Online - " + std::string(300, 'x')}};
  api->foreground = 7;
  EXPECT_EQ(windows->foregroundTitle(), "Ultima Online - " + std::string(238, 'x'));
  EXPECT_EQ(api->callsStartingWith({"text"}), (Calls{"text 7 255"}));
  api->foreground = 0;
  EXPECT_EQ(windows->foregroundTitle(), "");
}

// The matcher gets each window's class, its title as the watch reads it and its program's file
// name, with the whole path beside it for the client's own files, each process asked once; the
// window in front is described the same way.
TEST_F(Win32Layer, TheWindowsAreListedInZOrderWithClassTitleAndProgram) {
  api->windowsByClass = {{"SDL_app", 12}, {"Chrome_WidgetWin_1", 13}, {"Ultima Online", 7}};
  api->titles = {{12, "ClassicUO - 1.1.0.20"}, {13, "ClassicUO - Download"}, {7, std::string(300, 'x')},
                 {15, "ClassicUO"}};
  api->processOf = {{13, 20}, {14, 20}, {15, 12}};
  api->programs = {{12, "C:\\Spiele\\ClassicUO\\ClassicUO.exe"}, {20, "chrome.exe"}};
  // A hidden window of the client's program, first in the z-order, would not come to the front;
  // a minimised client would.
  api->zOrder = {15, 12, 13, 14, 7};
  api->hidden = {15};
  api->minimised = {7};
  const std::vector<TopLevelWindow> listed = windows->topLevelWindows();
  ASSERT_EQ(listed.size(), 4u);
  const auto fields = [](const TopLevelWindow& w) {
    return Calls{std::to_string(w.handle), w.className, w.title, w.program};
  };
  EXPECT_EQ(fields(listed[0]), (Calls{"12", "SDL_app", "ClassicUO - 1.1.0.20", "ClassicUO.exe"}));
  EXPECT_EQ(listed[0].programPath, "C:\\Spiele\\ClassicUO\\ClassicUO.exe");
  EXPECT_EQ(fields(listed[1]), (Calls{"13", "Chrome_WidgetWin_1", "ClassicUO - Download", "chrome.exe"}));
  EXPECT_EQ(fields(listed[2]), (Calls{"14", "", "", "chrome.exe"}));
  EXPECT_EQ(fields(listed[3]), (Calls{"7", "Ultima Online", std::string(254, 'x'), ""}));
  EXPECT_EQ(api->callsStartingWith({"program"}), (Calls{"program 12", "program 20", "program 7"}));

  api->foreground = 12;
  EXPECT_EQ(fields(windows->foregroundWindow()), fields(listed[0]));
  api->foreground = 0;
  EXPECT_EQ(windows->foregroundWindow().handle, 0u);
}

// A hotkey's Ctrl or Alt still held would make the key a shortcut or a system key (with Alt held,
// Return comes as WM_SYSKEYDOWN and sends nothing): no key is pressed while one is down.
TEST_F(Win32Layer, AHeldModifierKeyIsSeenAndNoKeyIsPressedWhileItIsDown) {
  api->foreground = 7;
  EXPECT_FALSE(windows->modifiersHeld());
  for (const int key : {0x10 /*Shift*/, 0x11 /*Ctrl*/, 0x12 /*Alt*/, 0x5B /*left Windows*/, 0x5C /*right Windows*/}) {
    SCOPED_TRACE(key);
    api->heldKeys = {key};
    api->calls.clear();
    EXPECT_TRUE(windows->modifiersHeld());
    EXPECT_FALSE(windows->tapKey(Key::Return, 7));
    EXPECT_EQ(api->callsStartingWith({"sendInput"}), Calls{});
  }
  api->heldKeys.clear();
  EXPECT_TRUE(windows->tapKey(Key::Return, 7));
}

// The player lets go of the hotkey within the time: the line goes out whole. One who holds it on
// gets nothing typed, and the line is refused.
TEST_F(Win32Layer, ASendWaitsForAHeldModifierAndRefusesTheLineWhenItStaysDown) {
  kalvox::test::ScriptedDialogs dialogs;
  api->foreground = 3;
  api->heldKeys = {0x12};
  api->releasedAt = api->now + 1000;
  EXPECT_EQ(SendToUO("abc", *windows, dialogs), SendOutcome::Sent);
  EXPECT_EQ(api->received, (Calls{"key 27", "char 27", "char 97", "char 98", "char 99", "key 13"}));

  api->foreground = 3;
  api->received.clear();
  api->calls.clear();
  api->releasedAt = UINT64_MAX;
  const SendReport report = SendToUO("abc", *windows, dialogs);
  EXPECT_EQ(report, SendOutcome::Refused);
  EXPECT_NE(report.problem.find("gedr\xFC" "ckt"), std::string::npos) << report.problem;
  EXPECT_TRUE(api->received.empty());
  EXPECT_EQ(api->callsStartingWith({"sendInput", "front", "attach"}), Calls{});
}

// A minimised window can be made the foreground window while it stays an icon: the keys would go
// to a window the player does not see. It is restored first, and is in front only once back.
TEST_F(Win32Layer, AMinimisedClientIsRestoredBeforeItIsInFront) {
  api->foreground = 3;
  api->minimised = {7};
  EXPECT_EQ(windows->bringToFront(7), Fronting::Fronted);
  EXPECT_EQ(api->callsStartingWith({"restore", "front"}), (Calls{"restore 7", "front 7"}));
  EXPECT_TRUE(api->minimised.empty());

  // One that stays an icon is not in front, though Windows calls it the foreground window.
  kalvox::test::ScriptedDialogs dialogs;
  api->foreground = 3;
  api->minimised = {7};
  api->restoreWorks = false;
  EXPECT_EQ(windows->bringToFront(7), Fronting::NotFronted);
  EXPECT_EQ(api->foreground, 7u);
  api->foreground = 3;
  api->received.clear();
  EXPECT_EQ(SendToUO("abc", *windows, dialogs), SendOutcome::Dropped);
  EXPECT_TRUE(api->received.empty());
}

// A client started "as administrator" takes nothing from a Kalvox that was not (Windows drops it
// without a word). Its level is compared with Kalvox's when both can be read; when Windows does
// not let Kalvox read it, only a message Windows refuses to deliver tells: a guess would stop
// every line to a client that takes them.
TEST_F(Win32Layer, AClientOfHigherIntegrityIsBeyondReachAndOnlyThen) {
  struct Case {
    const char* name;
    std::optional<std::uint32_t> own;
    std::optional<std::uint32_t> client;  // nothing: Windows keeps it from Kalvox
    bool refusesMessages;
    bool beyond;
  };
  const Case cases[] = {
      {"both at the medium level", 0x2000, 0x2000, false, false},
      {"the client as administrator", 0x2000, 0x3000, false, true},
      {"both as administrator", 0x3000, 0x3000, false, false},
      {"Kalvox as administrator", 0x3000, 0x2000, false, false},
      {"a client at the low level", 0x2000, 0x1000, false, false},
      {"the client's level kept from Kalvox, its messages refused", 0x2000, std::nullopt, true, true},
      {"the client's level kept from Kalvox, its messages delivered", 0x2000, std::nullopt, false, false},
      {"Kalvox's own level unknown", std::nullopt, 0x3000, false, false},
  };
  api->processOf = {{7, 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    api->integrityOf = {{api->ownProcess, c.own}, {70, c.client}};
    api->refusingMessages = c.refusesMessages ? std::set<Hwnd>{7} : std::set<Hwnd>{};
    EXPECT_EQ(windows->beyondReach(7), c.beyond);
  }
  EXPECT_FALSE(windows->beyondReach(0));

  kalvox::test::ScriptedDialogs dialogs;
  api->integrityOf = {{70, 0x3000}};
  api->foreground = 3;
  api->calls.clear();
  const SendReport report = SendToUO("abc", *windows, dialogs);
  EXPECT_EQ(report, SendOutcome::Refused);
  EXPECT_NE(report.problem.find("Administrator"), std::string::npos) << report.problem;
  EXPECT_EQ(api->callsStartingWith({"sendInput", "front", "attach"}), Calls{});
}

TEST_F(Win32Layer, InputIsReadOnceTheClientsThreadHasHandledAMessage) {
  EXPECT_TRUE(windows->inputRead(7));
  EXPECT_EQ(api->callsStartingWith({"send"}), (Calls{"send 7 0 0 0 400"}));
  EXPECT_FALSE(windows->inputRead(9));  // closed: no thread
  api->messagesHandled = 0;  // hung
  EXPECT_FALSE(windows->inputRead(7));
}

}  // namespace
}  // namespace kalvox::win32
