// SendToUO through the real X11 layer into the stand-in client (Xlib or SDL2), under Xvfb without
// and with a window manager, and under Xwayland in GNOME's, wlroots' and KDE's Wayland sessions:
// what the client receives must be exactly Escape, the text and Return.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <random>
#include <thread>

#include "ScriptedDialogs.h"
#include "PrintableText.h"
#include "SendToUO.h"
#include "StandIn.h"
#include "TempDir.h"
#include "VirtualXServer.h"
#include "WaitFor.h"
#include "Win1252.h"
#include "ForwardingWindowSystem.h"
#include "X11WindowSystem.h"

// After GoogleTest: Xlib defines macros such as None and Bool.
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace kalvox::test {
namespace {

using namespace std::chrono_literals;

// Random lines: many in the characters players type (ASCII, German letters, €, quotes), and
// some over the whole set, which make the spare keycodes change binding again and again.
constexpr int kEverydayLines = 1000;
constexpr int kWholeSetLines = 20;

std::string visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      out += hex;
    }
  }
  return out;
}

std::vector<KeySym> keyboardMapping(Display* display) {
  int minKeycode = 0, maxKeycode = 0, perKeycode = 0;
  XDisplayKeycodes(display, &minKeycode, &maxKeycode);
  KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(minKeycode), maxKeycode - minKeycode + 1,
                                     &perKeycode);
  std::vector<KeySym> mapping(syms, syms + (maxKeycode - minKeycode + 1) * perKeycode);
  XFree(syms);
  return mapping;
}

XkbStateRec keyboardState(Display* display) {
  XkbStateRec state{};
  XkbGetState(display, XkbUseCoreKbd, &state);
  return state;
}

struct Setup {
  Session session;
  Toolkit toolkit;
};

std::string setupName(const Setup& setup) {
  const std::string session = setup.session == Session::Xvfb ? "NoWindowManager" : sessionName(setup.session);
  return session + (setup.toolkit == Toolkit::Sdl2 ? "Sdl2" : "");
}
void PrintTo(const Setup& setup, std::ostream* out) { *out << setupName(setup); }

class TypingEndToEnd : public testing::TestWithParam<Setup> {
 protected:
  VirtualXServer server{GetParam().session};
  TempDir temp;
  X11WindowSystem windows{server.name().c_str()};
  ScriptedDialogs dialogs;

  std::unique_ptr<StandIn> startClient(const std::string& logName, const std::vector<std::string>& options = {}) {
    return std::make_unique<StandIn>(server, temp.file(logName), options, GetParam().toolkit);
  }

  // Sends the lines one after the other and expects the client to receive exactly them.
  void expectLinesArrive(const StandIn& client, const std::vector<std::string>& lines) {
    expectLinesArrive(client, lines, windows);
  }
  void expectLinesArrive(const StandIn& client, const std::vector<std::string>& lines, WindowSystem& sender) {
    std::string expected;
    for (const auto& line : lines) {
      SendToUO(line, sender, dialogs);
      expected += sentLine(line);
    }
    client.waitForReceived(expected.size(), 60s);
    const std::string received = client.received();
    if (received == expected) return;
    // Line by line, to show where it went wrong.
    std::size_t pos = 0, wrong = 0;
    for (const auto& line : lines) {
      const std::string want = sentLine(line);
      const std::string got = received.substr(std::min(pos, received.size()), want.size());
      if (got != want && ++wrong <= 5) ADD_FAILURE() << "sent " << visible(want) << "\n got " << visible(got);
      pos += want.size();
    }
    FAIL() << wrong << " of " << lines.size() << " lines arrived wrong; received " << received.size()
           << " bytes, expected " << expected.size();
  }
};

TEST_P(TypingEndToEnd, PlainShoutedWhisperedEmoteAndSoundLinesArriveBetweenEscapeAndReturn) {
  const auto client = startClient("client.log");
  expectLinesArrive(*client, {"Hallo Welt", "! Hallo Welt", "; Hallo Welt", ".sound", ": winkt freundlich", "",
                              "~`!@#$%^&*()_+{}|:\"<>?[]\\;',./ 0123456789 ABCXYZ abcxyz"});
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_P(TypingEndToEnd, EveryPrintableWindows1252CharacterArrivesAndTheMapIsRestored) {
  const auto client = startClient("client.log");
  const auto mappingBefore = keyboardMapping(server.display());
  const std::string all = printableWindows1252();
  const std::string reversed(all.rbegin(), all.rend());
  {
    X11WindowSystem sender(server.name().c_str());
    // Letters whose capital lies on the same key, next to each other.
    expectLinesArrive(*client, inMessages({all, reversed, cp1252("ÄäÖöÜüß ÀàÉéÈèÇçÑñÅåØøÆæŠšŽžŒœŸÿ")}), sender);
    // Meanwhile only keycodes that had no symbol carry the missing characters.
    const auto mappingWhileSending = keyboardMapping(server.display());
    ASSERT_EQ(mappingWhileSending.size(), mappingBefore.size());
    for (std::size_t i = 0; i < mappingBefore.size(); ++i) {
      if (mappingBefore[i] != NoSymbol) {
        EXPECT_EQ(mappingWhileSending[i], mappingBefore[i]) << "entry " << i;
      }
    }
  }
  EXPECT_EQ(keyboardMapping(server.display()), mappingBefore);
}

// A spare keycode changes its character only once the client has read the keys before: at its
// answer to a ping, however long it takes to read, or, from a client that cannot answer, after
// the settle time.
TEST_P(TypingEndToEnd, EveryCharacterArrivesWhetherTheClientConfirmsLateOrNever) {
  const std::string all = printableWindows1252();
  const std::string reversed(all.rbegin(), all.rend());
  const std::vector<std::vector<std::string>> clients = {
      {"--frame-ms", "400"},  // answers, but reads its input less often than the settle time
      {"--no-ping"},
  };
  for (const auto& options : clients) {
    SCOPED_TRACE(options.front());
    const auto client = startClient(options.front() + ".log", options);
    expectLinesArrive(*client, inMessages({all, reversed}));
  }
}

TEST_P(TypingEndToEnd, CapsLockAndTheActiveLayoutGroupAreMinded) {
  ASSERT_EQ(server.run({"setxkbmap", "-display", server.name(), "-layout", "us,de"}), 0);
  // A compositor with a keyboard of its own (kwin) hands its locks to Xwayland when it first gives
  // an X11 window the keyboard: the test's locks are set once the client has it.
  const auto client = startClient("client.log");
  const WindowHandle clientWindow = windows.findWindowByClass("Ultima Online");
  windows.bringToFront(clientWindow);
  ASSERT_TRUE(waitFor([&] { return windows.foregroundWindow().handle == clientWindow; }, 20s));
  Display* display = server.display();
  XkbLockGroup(display, XkbUseCoreKbd, 1);  // German
  XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
  XSync(display, False);
  expectLinesArrive(*client, {cp1252("Grüße, Äpfel & Öl: 100 € {x} @ yz ZY ~ \\ | ½ ¼ ÿ"), "abc ABC"});
  const XkbStateRec after = keyboardState(display);
  EXPECT_TRUE(after.locked_mods & LockMask) << "Caps Lock is locked again";
  EXPECT_EQ(after.locked_group, 1);
}

// Keys of the hotkey that started the sending, held down through XTest on the test's own
// connection, as the player holds them; let go at the latest at the end of the scope.
class HeldKeys {
 public:
  HeldKeys(Display* display, const std::vector<KeySym>& keysyms) : display_(display) {
    for (const KeySym keysym : keysyms) keycodes_.push_back(XKeysymToKeycode(display_, keysym));
    for (const KeyCode keycode : keycodes_) XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
    XSync(display_, False);
  }
  ~HeldKeys() { release(); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

  void release() {
    for (const KeyCode keycode : keycodes_) XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
    XSync(display_, False);
    keycodes_.clear();
  }

 private:
  Display* display_;
  std::vector<KeyCode> keycodes_;
};

// Passes every call on, and tells when the sender first found a modifier key held.
class ModifierWatch : public ForwardingWindowSystem {
 public:
  explicit ModifierWatch(WindowSystem& windows) : ForwardingWindowSystem(windows) {}
  std::atomic<bool> sawHeld = false;

  bool modifiersHeld() override {
    const bool held = ForwardingWindowSystem::modifiersHeld();
    if (held) sawHeld = true;
    return held;
  }
};

TEST_P(TypingEndToEnd, AHotkeyLetGoWithinTheLimitIsWaitedFor) {
  const auto client = startClient("client.log");
  HeldKeys hotkey(server.display(), {XK_Shift_L, XK_Control_L});
  ModifierWatch watch(windows);
  std::optional<SendOutcome> outcome;
  std::thread sender([&] { outcome = SendToUO("abc xyz", watch, dialogs).outcome; });
  const bool waited = waitFor([&] { return watch.sawHeld.load(); }, 20s);
  hotkey.release();
  sender.join();
  ASSERT_TRUE(waited) << "the sender never looked at the keys";
  EXPECT_EQ(outcome, SendOutcome::Sent);
  client->waitForReceived(sentLine("abc xyz").size(), 10s);
  EXPECT_EQ(client->received(), sentLine("abc xyz"));
}

// With Ctrl held, "h" would be Ctrl+H, which erases. Whoever asks, nothing is typed while a
// modifier key is down, and a send refuses the line, saying why.
TEST_P(TypingEndToEnd, AHotkeyHeldOnRefusesTheLineWithNothingTyped) {
  const auto client = startClient("client.log");
  const WindowHandle window = windows.findWindowByClass("Ultima Online");
  {
    const HeldKeys ctrl(server.display(), {XK_Control_L});
    EXPECT_TRUE(windows.modifiersHeld());
    ASSERT_NE(windows.bringToFront(window), Fronting::NotFronted);
    EXPECT_EQ(windows.typeIntoWindow(window, "hallo"), Typed::KeysHeld);
    EXPECT_FALSE(windows.tapKey(Key::Return, window));
    const SendReport report = SendToUO("hallo", windows, dialogs);
    EXPECT_EQ(report, SendOutcome::Refused);
    ChildProcess send({KALVOX_SEND, "hallo"}, {server.environment()}, temp.file("send.out"));
    EXPECT_EQ(send.waitForExit(30s), 3);
    EXPECT_NE(readBytes(temp.file("send.out")).find("blieb gedrückt"), std::string::npos)
        << readBytes(temp.file("send.out"));
  }
  EXPECT_FALSE(windows.modifiersHeld());
  // Keys arrive in order: anything typed before would stand ahead of this line.
  EXPECT_EQ(SendToUO("danach", windows, dialogs), SendOutcome::Sent);
  client->waitForReceived(sentLine("danach").size(), 10s);
  EXPECT_EQ(client->received(), sentLine("danach")) << visible(client->received());
}

TEST_P(TypingEndToEnd, RandomLinesArriveWithNothingWrongDroppedOrReordered) {
  const auto client = startClient("client.log");
  const std::string all = printableWindows1252();
  const std::string everyday = all.substr(0, 0x7F - 0x20) + cp1252("äöüßÄÖÜ€„“–");
  std::mt19937 random(20240601);
  std::vector<std::string> lines;
  const auto randomLine = [&](const std::string& alphabet) {
    std::uniform_int_distribution<std::size_t> length(0, 60), pick(0, alphabet.size() - 1);
    std::string line(length(random), ' ');
    for (char& c : line) c = alphabet[pick(random)];
    return line;
  };
  for (int i = 0; i < kEverydayLines; ++i) lines.push_back(randomLine(everyday));
  for (int i = 0; i < kWholeSetLines; ++i) lines.push_back(randomLine(all));
  expectLinesArrive(*client, lines);
}

TEST_P(TypingEndToEnd, TheFirstClassWinsAndTheOrionClassServesWhenItIsAlone) {
  const auto orion = startClient("orion.log", {"--class", "Ultima Online Orion", "--title", "Orion"});
  auto client = startClient("client.log");
  SendToUO("an den ersten", windows, dialogs);
  ASSERT_TRUE(client->waitForReceived(sentLine("an den ersten").size(), 10s));
  EXPECT_EQ(client->received(), sentLine("an den ersten"));
  client.reset();  // the "Ultima Online" client ends
  // Its process has ended; the server drops its window when it gets to the closed connection.
  ASSERT_TRUE(waitFor([&] { return windows.findWindowByClass("Ultima Online") == 0; }, 20s))
      << "the ended client's window stays";
  SendToUO("an Orion", windows, dialogs);
  orion->waitForReceived(sentLine("an Orion").size(), 10s);
  // Orion got only its own line: nothing of the first one reached it before.
  EXPECT_EQ(orion->received(), sentLine("an Orion"));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_P(TypingEndToEnd, WithoutAClientTheNoticeIsShownAndNothingIsTyped) {
  const auto editor = startClient("editor.log", {"--class", "Texteditor", "--title", "Notizen"});
  const WindowHandle editorWindow = windows.findWindowByClass("Texteditor");
  ASSERT_NE(editorWindow, 0u);
  windows.bringToFront(editorWindow);
  SendToUO("Hallo", windows, dialogs);
  ASSERT_EQ(dialogs.texts(), std::vector<std::string>{"Bitte zuerst einen entsprechenden Client starten."});
  // Keys arrive in order: once this mark is there, anything typed before would be too.
  ASSERT_TRUE(typeMarkWhenInFront(windows, editorWindow, "#", 30s));
  editor->waitForReceived(1, 10s);
  EXPECT_EQ(editor->received().find_first_not_of('#'), std::string::npos) << visible(editor->received());
  EXPECT_FALSE(editor->received().empty());
}

// A keyboard map with no keycode left free cannot take a character it lacks. Typed without it,
// the line would say something else: nothing of it is typed, and the send empties the chat line
// with Escape rather than sending it.
TEST_P(TypingEndToEnd, ALineWithACharacterNoKeyCanTakeIsNotTypedAtAll) {
  auto client = startClient("client.log");
  Display* display = server.display();
  int minKeycode = 0, maxKeycode = 0;
  XDisplayKeycodes(display, &minKeycode, &maxKeycode);
  const std::vector<KeySym> mapping = keyboardMapping(display);
  const int perKeycode = static_cast<int>(mapping.size()) / (maxKeycode - minKeycode + 1);
  for (int keycode = minKeycode; keycode <= maxKeycode; ++keycode) {
    const auto first = mapping.begin() + (keycode - minKeycode) * perKeycode;
    if (std::all_of(first, first + perKeycode, [](KeySym s) { return s == NoSymbol; })) {
      KeySym taken = XK_VoidSymbol;
      XChangeKeyboardMapping(display, keycode, 1, &taken, 1);
    }
  }
  XSync(display, False);

  const WindowHandle window = windows.findWindowByClass("Ultima Online");
  ASSERT_NE(windows.bringToFront(window), Fronting::NotFronted);
  EXPECT_EQ(windows.typeIntoWindow(window, "Caf\xe9"), Typed::NoKey);
  // A byte the code page leaves undefined has no key anywhere.
  EXPECT_EQ(windows.typeIntoWindow(window, "ab\x81" "c"), Typed::NoKey);
  EXPECT_EQ(SendToUO("Caf\xe9", windows, dialogs), SendOutcome::Stopped);
  // The Escape key, the Escape character, and Escape in place of the line and its Return.
  EXPECT_TRUE(waitFor([&] { return client->received() == "\x1b\x1b\x1b"; }, 10s)) << visible(client->received());
}

TEST_P(TypingEndToEnd, KalvoxSendTypesItsArgumentAndGivesTheKeyboardMapBack) {
  auto client = startClient("client.log");
  const auto mappingBefore = keyboardMapping(server.display());
  // Umlauts, ß and € are missing from the US map: they are typed through spare keys.
  ChildProcess send({KALVOX_SEND, "! Grüße für 5 €"}, {server.environment()}, temp.file("send.out"));
  EXPECT_EQ(send.waitForExit(30s), 0) << readBytes(temp.file("send.out"));
  ASSERT_TRUE(client->waitForReceived(sentLine(cp1252("! Grüße für 5 €")).size(), 10s));
  EXPECT_EQ(client->received(), sentLine(cp1252("! Grüße für 5 €")));
  EXPECT_EQ(keyboardMapping(server.display()), mappingBefore);
}

// Every way kalvox-send can fail: its exit status and what it says on standard error.
TEST_P(TypingEndToEnd, KalvoxSendSaysWhyItSentNothingOrDroppedTheLine) {
  struct Case {
    const char* name;
    std::vector<std::string> options;  // of a client to start first, if any
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int status;
    std::string says;
  };
  const std::vector<std::string> unusedDisplay = {"DISPLAY=:" + std::to_string(99000 + getpid() % 900)};
  std::string longLine;  // the client has lost the focus long before its end
  while (longLine.size() < 10000) longLine += "xxxxxxx ";
  std::vector<Case> cases = {
      {"no argument", {}, {}, server.environment(), 2, "Aufruf: kalvox-send TEXT"},
      {"two arguments", {}, {"Hallo", "Welt"}, server.environment(), 2, "Aufruf: kalvox-send TEXT"},
      {"a character Windows-1252 lacks", {}, {"Schneemann ☃"}, server.environment(), 2, "Windows-1252"},
      {"a line break", {}, {"Hallo\nWelt"}, server.environment(), 2, "an Stelle 6 ein Steuerzeichen (0x0A"},
      {"a carriage return", {}, {"Hallo\r"}, server.environment(), 2, "an Stelle 6 ein Steuerzeichen (0x0D"},
      {"no X server", {}, {"Hallo"}, unusedDisplay, 2, "Keine Verbindung zum X-Server"},
      {"no client", {}, {"Hallo"}, server.environment(), 1, "Bitte zuerst einen entsprechenden Client starten."},
  };
  // The Xlib stand-in takes the focus from itself with a window of its own; a compositor's
  // focus-stealing prevention may not let it, so this row runs on the plain X servers.
  if (GetParam().session == Session::Xvfb || GetParam().session == Session::XvfbOpenbox) {
    cases.push_back({"the client loses the focus midway", {"--lose-focus-after", "5"}, {longLine},
                     server.environment(), 3, "nicht ganz an"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A client that turns away must do so while the line is being typed. On a busy machine it
    // may read its fifth key only once the whole line is in the server: the line then rightly
    // arrives whole, which proves nothing here, and the case runs again, for at most a minute.
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    std::unique_ptr<StandIn> client;
    std::optional<int> status;
    std::string output;
    for (int attempt = 1;; ++attempt) {
      const std::string name = std::string(c.name) + "." + std::to_string(attempt);
      if (client) {  // the client of the try before ends, its window with it
        client.reset();
        ASSERT_TRUE(waitFor([&] { return windows.findWindowByClass("Ultima Online") == 0; }, 20s));
      }
      if (!c.options.empty()) {
        client = std::make_unique<StandIn>(server, temp.file(name + ".log"), c.options, Toolkit::Xlib);
      }
      output = temp.file(name + ".out");
      std::vector<std::string> command{KALVOX_SEND};
      command.insert(command.end(), c.arguments.begin(), c.arguments.end());
      ChildProcess send(command, c.environment, output);
      status = send.waitForExit(30s);
      if (!client || status != 0) break;
      const std::string whole = sentLine(c.arguments.front());
      waitFor(
          [&] {
            const std::string r = client->received();  // ended with Return, or with Escape
            return r.size() > 2 && (r.back() == '\r' || r.back() == '\x1b');
          },
          10s);
      if (client->received() != whole) break;
      std::printf("note: try %d: the client turned away only after the whole line had gone out\n", attempt);
      if (std::chrono::steady_clock::now() >= giveUp) {
        FAIL() << "in " << attempt << " tries the client never turned away before the line was through";
      }
    }
    EXPECT_EQ(status, c.status);
    EXPECT_NE(readBytes(output).find(c.says), std::string::npos) << readBytes(output);
    if (client) {  // it got the Escape key, the Escape character, part of the line and Escape
      EXPECT_TRUE(waitFor(
          [&] {
            const std::string r = client->received();
            return r.size() > 2 + 5 && r.ends_with("\x1b") && r.find('\r') == std::string::npos;
          },
          10s))
          << testing::PrintToString(client->received());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, TypingEndToEnd,
                         // Each session once, the SDL2 stand-in also beside openbox; the whole-set
                         // typing test meets the other stand-in in each Wayland session.
                         testing::Values(Setup{Session::Xvfb, Toolkit::Xlib}, Setup{Session::XvfbOpenbox, Toolkit::Xlib},
                                         Setup{Session::XvfbOpenbox, Toolkit::Sdl2}, Setup{Session::Mutter, Toolkit::Sdl2},
                                         Setup{Session::Sway, Toolkit::Xlib}, Setup{Session::KWin, Toolkit::Sdl2}),
                         [](const auto& info) { return setupName(info.param); });

}  // namespace
}  // namespace kalvox::test
