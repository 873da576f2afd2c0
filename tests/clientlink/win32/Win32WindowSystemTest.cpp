#include <gtest/gtest.h>

#include "FakeWin32Api.h"
#include "PrintableText.h"
#include "ScriptedDialogs.h"
#include "SendToUO.h"
#include "Win1252.h"
#include "Win32WindowSystem.h"

namespace kalvox::win32 {
namespace {

using Calls = std::vector<std::string>;

// Kalvox runs on thread 1; the client's window 7 belongs to thread 2 and hands its focus to its
// child 8, which takes the characters.
class Win32Layer : public testing::Test {
 protected:
  Win32Layer() {
    auto fake = std::make_unique<test::FakeWin32Api>();
    api = fake.get();
    api->threadOf = {{7, 2}, {8, 2}, {3, 1}};
    api->focusPassesTo = {{7, 8}};
    api->windowsByClass = {{"Ultima Online", 7}};
    windows = std::make_unique<Win32WindowSystem>(std::move(fake), Waits{.frontMs = 400, .keyTakenMs = 500, .characterMs = 300});
  }
  test::FakeWin32Api* api;
  std::unique_ptr<Win32WindowSystem> windows;
};

TEST_F(Win32Layer, TypingAttachesFocusesSendsEveryByteUnsignedToTheFocusAndDetaches) {
  EXPECT_TRUE(windows->typeIntoWindow(7, "a\xE4\x80"));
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
    api->received.clear();
    api->calls.clear();
    EXPECT_TRUE(windows->typeIntoWindow(7, line));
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
  api->attachSucceeds = false;
  EXPECT_FALSE(windows->typeIntoWindow(7, "Hallo"));
  const std::initializer_list<std::string_view> acting = {"attach", "detach", "setFocus", "send"};
  EXPECT_EQ(api->callsStartingWith(acting), (Calls{"attach 1 2 fails"}));
  // A client that has closed leaves the handle without a thread: the attach fails the same way.
  api->attachSucceeds = true;
  api->calls.clear();
  EXPECT_FALSE(windows->typeIntoWindow(9, "Hallo"));
  EXPECT_EQ(api->callsStartingWith(acting), (Calls{"attach 1 0 fails"}));
  EXPECT_TRUE(api->received.empty());
}

TEST_F(Win32Layer, AWindowOfTheOwnThreadIsTypedIntoWithoutAttaching) {
  EXPECT_TRUE(windows->typeIntoWindow(3, "x"));
  EXPECT_EQ(api->callsStartingWith({"attach", "setFocus", "send"}), (Calls{"setFocus 3", "send 3 258 120 1 300"}));
}

TEST_F(Win32Layer, ACharacterNotHandledInTimeEndsTheText) {
  api->messagesHandled = 2;
  EXPECT_FALSE(windows->typeIntoWindow(7, "abcdef"));
  EXPECT_EQ(api->received, (Calls{"char 97", "char 98"}));
  EXPECT_EQ(api->callsStartingWith({"send", "detach"}),
            (Calls{"send 8 258 97 1 300", "send 8 258 98 1 300", "send 8 258 99 1 300", "detach 1 2"}));
  // The same for a Unicode window.
  api->unicodeWindows = {8};
  api->messagesHandled = 1;
  api->received.clear();
  api->calls.clear();
  EXPECT_FALSE(windows->typeIntoWindow(7, "\xE4\x80x"));
  EXPECT_EQ(api->received, (Calls{"char 228"}));
  EXPECT_EQ(api->callsStartingWith({"send", "detach"}),
            (Calls{"sendW 8 258 228 1 300", "sendW 8 258 8364 1 300", "detach 1 2"}));
}

TEST_F(Win32Layer, KeyPressIsTwoRecordsDownThenUpWithEveryOtherField0) {
  api->foreground = 3;  // a window of Kalvox's own thread: nothing to wait for, one SendInput
  windows->tapKey(Key::Return);
  api->foreground = 7;  // the client: key-down and key-up go out one by one
  windows->tapKey(Key::Return);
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
  windows->tapKey(Key::Escape);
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
  windows->tapKey(Key::Escape);
  EXPECT_EQ(api->received, (Calls{"key 27"}));
  EXPECT_LT(api->now, 10u);
  EXPECT_EQ(api->handedBack, (Calls{"button up", "move 1", "move 2"}));
  // The client is woken after each taking, and the input handed back only once the key is
  // through and the threads are apart again.
  EXPECT_EQ(api->callsStartingWith({"sendInput", "wake", "detach", "handBack"}),
            (Calls{"sendInput 1", "wake 7", "wake 7", "sendInput 1", "detach 1 2", "handBack 3"}));
}

TEST_F(Win32Layer, KeyPressGivesUpWaitingAfterItsTimeLimit) {
  api->foreground = 7;
  api->clientReadsKeys = false;
  windows->tapKey(Key::Escape);
  EXPECT_EQ(api->now, 500u);
  EXPECT_EQ(api->callsStartingWith({"sendInput", "detach"}), (Calls{"sendInput 1", "sendInput 1", "detach 1 2"}));
  EXPECT_TRUE(api->received.empty());
}

TEST_F(Win32Layer, KeyPressWithNothingToWatchGoesOutWithoutWaiting) {
  struct Case {
    const char* name;
    Hwnd foreground;
    bool attachSucceeds;
  };
  for (const Case c : {Case{"no window in front", 0, true}, Case{"own thread in front", 3, true},
                       Case{"attach refused", 7, false}}) {
    api->foreground = c.foreground;
    api->attachSucceeds = c.attachSucceeds;
    api->calls.clear();
    windows->tapKey(Key::Escape);
    EXPECT_EQ(api->callsStartingWith({"sendInput", "keyState", "sleep", "detach"}), (Calls{"sendInput 2"})) << c.name;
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

TEST_F(Win32Layer, ForegroundTitleIsReadIntoABufferOf255) {
  api->titles = {{7, "Ultima Online - " + std::string(300, 'x')}};
  api->foreground = 7;
  EXPECT_EQ(windows->foregroundTitle(), "Ultima Online - " + std::string(238, 'x'));
  EXPECT_EQ(api->callsStartingWith({"text"}), (Calls{"text 7 255"}));
  api->foreground = 0;
  EXPECT_EQ(windows->foregroundTitle(), "");
}

}  // namespace
}  // namespace kalvox::win32
