// A stand-in for the game client on X11, for the end-to-end tests: one small window that records
// every key it receives to a file, in order, one event per line, appended and flushed per event.
//
//   kalvox-standin-x11 --log FILE [--class NAME] [--title TITLE] [--close-after N] [--hang-after N]
//                      [--no-ping] [--frame-ms N] [--lose-focus-after N]
//   kalvox-standin-x11 --log FILE --chat classicuo [--fps N] [--chat-after-enter] [--focus-delay-ms N]
//                      [--draft TEXT] [--class NAME] [--title TITLE]
//
// --class     both strings of WM_CLASS (default "Ultima Online")
// --title     the window title, UTF-8 (default "Ultima Online")
// --close-after N   closes the window and ends after N characters
// --hang-after N    stops reading input after N characters (0: as soon as it is ready), as a
//                   client that hangs; it ends only when killed
// --no-ping         does not offer to answer the window manager's ping (_NET_WM_PING), as an
//                   older client; by default it answers from its event loop, as toolkits do
// --frame-ms N      reads its input as a game does, once a frame: whenever it has handled all
//                   that arrived, it waits N ms before it reads again
// --lose-focus-after N  shows a second window of its own (class "Dialog") before the main one,
//                   and after N characters gives it the keyboard focus, as a client that turns
//                   to a dialog. The dialog stands ready from the start: a dialog mapped only then
//                   waits for the window manager, which may lag behind a fast stream of keys.
//
// The log, one line per event:
//   ready          the window is shown and takes keys (always the first line)
//   key Escape     the Escape key;  key Return  the Return key (or keypad Enter)
//   char XX        a typed character: its Windows-1252 byte in two hex digits
//   char U+XXXX    a typed character that Windows-1252 lacks
//   key NAME       any other key that types no character (modifier keys are not recorded)
// Characters are what the client's input method makes of the key, in a UTF-8 locale, as a
// real client reads them.
//
// --chat classicuo  takes typed text as ClassicUO and TazUO do through SDL (see ChatLine.h): in
//                   frames, N a second (--fps, default 60), each reading the events waiting at
//                   its start (answering the window manager's ping among them), then updating
//                   the chat line, then sleeping to the next frame. As SDL, it takes a focus
//                   change into effect only --focus-delay-ms after it read it (default 200), in
//                   the pump after that frame's events, and drops text while it lacks the focus.
//                   --chat-after-enter: the client's "Activate chat after Enter", which opens the
//                   chat in the update after the Return was read, so text read in the frame of
//                   that Return is dropped. --draft: text the player left in the chat line.
//                   Besides the lines above, it logs what the client did (ChatLine's logLine):
//   focus in / focus out     the focus change took effect
//   said MODE TEXT           a line went out (speech, emote, whisper, yell, party, guild,
//                            alliance, command); TEXT as Windows-1252, other bytes as \xNN
//   empty MODE               Return on an empty line: nothing went out
//   mode MODE                a prefix switched the mode and emptied the line
//   kept TEXT                what stayed in the chat line after a long line was cut
//   dropped REASON TEXT      text not taken (unfocused, closed)
//   macro KEY                a key fired a macro (chat closed)
//   chat open / chat closed
//   mark                     a ClientMessage of type _KALVOX_STANDIN_MARK arrived; written at the
//                            end of the frame that read it, so what came before is logged whole

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChatLine.h"
#include "StandinLog.h"

namespace {

struct Options {
  std::string log;
  std::string className = "Ultima Online";
  std::string title = "Ultima Online";
  long closeAfter = -1;
  long hangAfter = -1;
  bool ping = true;
  long frameMs = 0;
  long loseFocusAfter = -1;
  bool chat = false;
  long fps = 60;
  bool chatAfterEnter = false;
  long focusDelayMs = 200;
  std::string draft;
};

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: kalvox-standin-x11 --log FILE [--class NAME] [--title TITLE] "
               "[--close-after N] [--hang-after N] [--no-ping] [--frame-ms N] [--lose-focus-after N]\n"
               "       kalvox-standin-x11 --log FILE --chat classicuo [--fps N] [--chat-after-enter] "
               "[--focus-delay-ms N] [--draft TEXT] [--class NAME] [--title TITLE]\n");
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-ping") {
      options.ping = false;
      continue;
    }
    if (arg == "--chat-after-enter") {
      options.chatAfterEnter = true;
      continue;
    }
    if (i + 1 >= argc) usage();
    const char* value = argv[++i];
    if (arg == "--log") options.log = value;
    else if (arg == "--class") options.className = value;
    else if (arg == "--title") options.title = value;
    else if (arg == "--close-after") options.closeAfter = std::atol(value);
    else if (arg == "--hang-after") options.hangAfter = std::atol(value);
    else if (arg == "--frame-ms") options.frameMs = std::atol(value);
    else if (arg == "--lose-focus-after") options.loseFocusAfter = std::atol(value);
    else if (arg == "--chat" && std::string(value) == "classicuo") options.chat = true;
    else if (arg == "--fps") options.fps = std::atol(value);
    else if (arg == "--focus-delay-ms") options.focusDelayMs = std::atol(value);
    else if (arg == "--draft") options.draft = value;
    else usage();
  }
  if (options.log.empty() || options.fps <= 0) usage();
  return options;
}

using kalvox::standin::characterLines;
using kalvox::standin::ChatClient;
using kalvox::standin::ChatInput;
using kalvox::standin::ChatLine;
using kalvox::standin::Log;
using Clock = std::chrono::steady_clock;

bool isModifier(KeySym keysym) { return IsModifierKey(keysym) || keysym == XK_Caps_Lock || keysym == XK_Shift_Lock; }

[[noreturn]] void hang() {
  for (;;) pause();
}

std::u32string utf8ToUtf32(const std::string& utf8) {
  std::u32string text;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length && pos + i < utf8.size(); ++i) c = (c << 6) | (utf8[pos + i] & 0x3F);
    text += c;
    pos += length;
  }
  return text;
}

// The client's window and what it needs to read its keys.
struct ClientWindow {
  Display* display;
  Window window;
  Window dialog;
  XIM inputMethod;
  XIC inputContext;
  Atom deleteWindow;
  Atom ping;
  Atom mark;
};

ClientWindow openWindow(const Options& options) {
  // The input method turns keys into text in the locale's encoding: make it UTF-8.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8") || !XSupportsLocale()) {
    std::fprintf(stderr, "kalvox-standin-x11: no UTF-8 locale for X\n");
    std::exit(1);
  }
  XSetLocaleModifiers("@im=none");
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "kalvox-standin-x11: cannot open display\n");
    std::exit(1);
  }
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 320, 120, 1,
                                            BlackPixel(display, 0), WhitePixel(display, 0));
  XSelectInput(display, window, KeyPressMask | StructureNotifyMask | FocusChangeMask);

  std::string classBuffer = options.className;
  XClassHint classHint{classBuffer.data(), classBuffer.data()};
  XSetClassHint(display, window, &classHint);
  XWMHints wmHints{};
  wmHints.flags = InputHint | StateHint;
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  XSetWMHints(display, window, &wmHints);
  Xutf8SetWMProperties(display, window, options.title.c_str(), options.title.c_str(), nullptr, 0, nullptr,
                       nullptr, nullptr);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(options.title.data()), static_cast<int>(options.title.size()));
  // As toolkits do: the process shows which program the window belongs to.
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  Atom protocols[] = {deleteWindow, ping};
  XSetWMProtocols(display, window, protocols, options.ping ? 2 : 1);

  XIM inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
  XIC inputContext = inputMethod ? XCreateIC(inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                             XNClientWindow, window, XNFocusWindow, window, nullptr)
                                 : nullptr;
  if (inputContext == nullptr) {
    std::fprintf(stderr, "kalvox-standin-x11: no input method\n");
    std::exit(1);
  }
  XSetICFocus(inputContext);
  // A client reads the keyboard map the first time it turns a key into a character, and from
  // then on follows its changes. A game has done so long before it gets a line; so has this
  // stand-in, by a key of its own before it is ready, so the first line meets the same client.
  XKeyEvent first{};
  first.type = KeyPress;
  first.display = display;
  first.window = window;
  first.keycode = XKeysymToKeycode(display, XK_space);
  char ignored[8];
  KeySym ignoredKeysym = NoSymbol;
  XLookupString(&first, ignored, sizeof ignored, &ignoredKeysym, nullptr);

  // The window the client loses the focus to. It is shown before the main window, so a window
  // manager that focuses new windows leaves the main window with the focus.
  const Window dialog = XCreateSimpleWindow(display, DefaultRootWindow(display), 150, 150, 200, 80, 1,
                                            BlackPixel(display, 0), WhitePixel(display, 0));
  std::string dialogClass = "Dialog";
  XClassHint dialogClassHint{dialogClass.data(), dialogClass.data()};
  XSetClassHint(display, dialog, &dialogClassHint);
  if (options.loseFocusAfter >= 0) {
    XSelectInput(display, dialog, StructureNotifyMask);
    XMapWindow(display, dialog);
    XEvent mapped;
    do {
      XWindowEvent(display, dialog, StructureNotifyMask, &mapped);
    } while (mapped.type != MapNotify);
  }
  XMapWindow(display, window);
  const Atom mark = XInternAtom(display, "_KALVOX_STANDIN_MARK", False);
  return {display, window, dialog, inputMethod, inputContext, deleteWindow, ping, mark};
}

void closeWindow(const ClientWindow& client) {
  XDestroyIC(client.inputContext);
  XCloseIM(client.inputMethod);
  XDestroyWindow(client.display, client.window);
  XCloseDisplay(client.display);
}

// Answered in turn with the keys before it, sent back to the root window.
void answerPing(const ClientWindow& client, const XEvent& event) {
  XEvent answer = event;
  answer.xclient.window = DefaultRootWindow(client.display);
  XSendEvent(client.display, answer.xclient.window, False, SubstructureNotifyMask | SubstructureRedirectMask, &answer);
  XFlush(client.display);
}

// A key press as the client reads it: its log lines, and what it is to the chat line.
struct KeyRead {
  std::string lines;
  std::vector<ChatInput> inputs;
};

KeyRead readKey(const ClientWindow& client, XEvent& event, long& characters) {
  char buffer[64];
  KeySym keysym = NoSymbol;
  Status status = 0;
  const int length = Xutf8LookupString(client.inputContext, &event.xkey, buffer, sizeof buffer, &keysym, &status);
  const bool hasText = (status == XLookupChars || status == XLookupBoth) && length > 0;
  const bool hasKeysym = status == XLookupKeySym || status == XLookupBoth;
  const char* name = hasKeysym ? XKeysymToString(keysym) : nullptr;
  KeyRead read;
  if (hasKeysym && keysym == XK_Escape) {
    read.lines = "key Escape\n";
    read.inputs.push_back(ChatInput::escape());
  } else if (hasKeysym && (keysym == XK_Return || keysym == XK_KP_Enter)) {
    read.lines = "key Return\n";
    read.inputs.push_back(ChatInput::enter());
  } else if (hasText) {
    const std::string text(buffer, static_cast<std::size_t>(length));
    read.lines = characterLines(text, characters);
    // As SDL: the key first, then its text.
    if (name != nullptr && !isModifier(keysym)) read.inputs.push_back(ChatInput::key(utf8ToUtf32(name)));
    read.inputs.push_back(ChatInput::typed(utf8ToUtf32(text)));
  } else if (hasKeysym && !isModifier(keysym)) {
    read.lines = std::string("key ") + (name ? name : "?") + "\n";
    if (name != nullptr) read.inputs.push_back(ChatInput::key(utf8ToUtf32(name)));
  }
  return read;
}

// Reads each event as it comes, logs each key.
int runPlain(const Options& options, const ClientWindow& client, Log& log) {
  Display* display = client.display;
  bool focusGivenAway = false;
  long characters = 0;
  for (;;) {
    if (options.frameMs > 0 && XPending(display) == 0) {
      usleep(static_cast<useconds_t>(options.frameMs) * 1000);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (XFilterEvent(&event, None)) continue;
    if (event.type == MappingNotify) {
      // As a well-behaved client does when the keyboard map changes.
      XRefreshKeyboardMapping(&event.xmapping);
    } else if (event.type == MapNotify && event.xmap.window == client.window) {
      log.write("ready\n");
      if (options.hangAfter == 0) hang();
    } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == client.deleteWindow) {
      break;
    } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == client.ping &&
               options.ping) {
      answerPing(client, event);
    } else if (event.type == KeyPress) {
      const KeyRead read = readKey(client, event, characters);
      if (!read.lines.empty()) log.write(read.lines);
      if (options.closeAfter >= 0 && characters >= options.closeAfter) break;
      if (options.hangAfter > 0 && characters >= options.hangAfter) hang();
      if (options.loseFocusAfter >= 0 && characters >= options.loseFocusAfter && !focusGivenAway) {
        XRaiseWindow(display, client.dialog);
        XSetInputFocus(display, client.dialog, RevertToParent, CurrentTime);
        XFlush(display);
        focusGivenAway = true;
      }
    }
  }
  return 0;
}

// SDL's keyboard focus: a FocusIn or FocusOut it reads takes effect only a while later, checked
// in its event pump after the events.
class SdlFocus {
 public:
  explicit SdlFocus(std::chrono::milliseconds delay) : delay_(delay) {}

  void read(const XFocusChangeEvent& event) {
    // As SDL: a grab for a global hotkey, or the focus moving within the window, changes nothing.
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab) return;
    if (event.detail == NotifyInferior || event.detail == NotifyPointer) return;
    pending_ = event.type == FocusIn ? Pending::In : Pending::Out;
    due_ = Clock::now() + delay_;
  }
  // The change that takes effect now, if one does.
  std::optional<bool> due() {
    if (pending_ == Pending::Nothing || Clock::now() < due_) return std::nullopt;
    const bool focused = pending_ == Pending::In;
    pending_ = Pending::Nothing;
    return focused;
  }

 private:
  enum class Pending { Nothing, In, Out };
  std::chrono::milliseconds delay_;
  Pending pending_ = Pending::Nothing;
  Clock::time_point due_{};
};

// Frames of a game: the events waiting at the frame's start, then the chat line's update, then
// a sleep to the next frame (none when the frame ran late, as a game that falls behind).
int runChat(const Options& options, const ClientWindow& client, Log& log) {
  Display* display = client.display;
  ChatLine chat(ChatClient::ClassicUO, options.chatAfterEnter, utf8ToUtf32(options.draft), false);
  SdlFocus focus{std::chrono::milliseconds(options.focusDelayMs)};
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options.fps));
  long characters = 0;
  auto next = Clock::now();
  for (;;) {
    std::vector<ChatInput> inputs;
    int marks = 0;
    for (int waiting = XPending(display); waiting > 0; --waiting) {
      XEvent event;
      XNextEvent(display, &event);
      if (XFilterEvent(&event, None)) continue;
      if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
      } else if (event.type == MapNotify && event.xmap.window == client.window) {
        log.write("ready\n");
      } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == client.deleteWindow) {
        return 0;
      } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == client.ping) {
        answerPing(client, event);
      } else if (event.type == ClientMessage && event.xclient.message_type == client.mark) {
        ++marks;
      } else if (event.type == FocusIn || event.type == FocusOut) {
        focus.read(event.xfocus);
      } else if (event.type == KeyPress) {
        KeyRead read = readKey(client, event, characters);
        if (!read.lines.empty()) log.write(read.lines);
        inputs.insert(inputs.end(), read.inputs.begin(), read.inputs.end());
      }
    }
    if (const auto focused = focus.due()) {
      inputs.push_back(ChatInput::focus(*focused));
      log.write(*focused ? "focus in\n" : "focus out\n");
    }
    std::string lines;
    for (const auto& output : chat.frame(inputs)) lines += logLine(output) + "\n";
    for (; marks > 0; --marks) lines += "mark\n";
    if (!lines.empty()) log.write(lines);
    next += period;
    const auto now = Clock::now();
    if (next < now) {
      next = now;
    } else {
      std::this_thread::sleep_until(next);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  Log log(options.log);
  const ClientWindow client = openWindow(options);
  const int status = options.chat ? runChat(options, client, log) : runPlain(options, client, log);
  closeWindow(client);
  return status;
}
