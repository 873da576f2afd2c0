// A stand-in for the game client on X11, for the end-to-end tests: one small window that records
// every key it receives to a file, in order, one event per line, appended and flushed per event.
//
//   kalvox-standin-x11 --log FILE [--class NAME] [--title TITLE] [--close-after N] [--hang-after N]
//                      [--no-ping] [--frame-ms N] [--lose-focus-after N]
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

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
};

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: kalvox-standin-x11 --log FILE [--class NAME] [--title TITLE] "
               "[--close-after N] [--hang-after N] [--no-ping] [--frame-ms N] [--lose-focus-after N]\n");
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
    if (i + 1 >= argc) usage();
    const char* value = argv[++i];
    if (arg == "--log") options.log = value;
    else if (arg == "--class") options.className = value;
    else if (arg == "--title") options.title = value;
    else if (arg == "--close-after") options.closeAfter = std::atol(value);
    else if (arg == "--hang-after") options.hangAfter = std::atol(value);
    else if (arg == "--frame-ms") options.frameMs = std::atol(value);
    else if (arg == "--lose-focus-after") options.loseFocusAfter = std::atol(value);
    else usage();
  }
  if (options.log.empty()) usage();
  return options;
}

using kalvox::standin::characterLines;
using kalvox::standin::Log;

bool isModifier(KeySym keysym) { return IsModifierKey(keysym) || keysym == XK_Caps_Lock || keysym == XK_Shift_Lock; }

[[noreturn]] void hang() {
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  Log log(options.log);

  // The input method turns keys into text in the locale's encoding: make it UTF-8.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8") || !XSupportsLocale()) {
    std::fprintf(stderr, "kalvox-standin-x11: no UTF-8 locale for X\n");
    return 1;
  }
  XSetLocaleModifiers("@im=none");
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "kalvox-standin-x11: cannot open display\n");
    return 1;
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
    return 1;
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
    } else if (event.type == MapNotify && event.xmap.window == window) {
      log.write("ready\n");
      if (options.hangAfter == 0) hang();
    } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
      break;
    } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == ping && options.ping) {
      // Answered in turn with the keys before it, sent back to the root window.
      XEvent answer = event;
      answer.xclient.window = DefaultRootWindow(display);
      XSendEvent(display, answer.xclient.window, False, SubstructureNotifyMask | SubstructureRedirectMask, &answer);
      XFlush(display);
    } else if (event.type == KeyPress) {
      char buffer[64];
      KeySym keysym = NoSymbol;
      Status status = 0;
      const int length = Xutf8LookupString(inputContext, &event.xkey, buffer, sizeof buffer, &keysym, &status);
      const bool hasText = (status == XLookupChars || status == XLookupBoth) && length > 0;
      const bool hasKeysym = status == XLookupKeySym || status == XLookupBoth;
      std::string lines;
      if (hasKeysym && keysym == XK_Escape) {
        lines = "key Escape\n";
      } else if (hasKeysym && (keysym == XK_Return || keysym == XK_KP_Enter)) {
        lines = "key Return\n";
      } else if (hasText) {
        lines = characterLines(std::string(buffer, static_cast<std::size_t>(length)), characters);
      } else if (hasKeysym && !isModifier(keysym)) {
        const char* name = XKeysymToString(keysym);
        lines = std::string("key ") + (name ? name : "?") + "\n";
      }
      if (!lines.empty()) log.write(lines);
      if (options.closeAfter >= 0 && characters >= options.closeAfter) break;
      if (options.hangAfter > 0 && characters >= options.hangAfter) hang();
      if (options.loseFocusAfter >= 0 && characters >= options.loseFocusAfter && !focusGivenAway) {
        XRaiseWindow(display, dialog);
        XSetInputFocus(display, dialog, RevertToParent, CurrentTime);
        XFlush(display);
        focusGivenAway = true;
      }
    }
  }
  XDestroyIC(inputContext);
  XCloseIM(inputMethod);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}
