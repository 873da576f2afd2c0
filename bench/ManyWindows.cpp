/*
 * Fills an X display with mapped windows that carry a class, title and PID, and brings one of them
 * to the front. Both jobs branch on whether the root window announces a window manager: with one,
 * they poll the properties it sets until the change shows; without one, they act on the server
 * directly. Reading a property as a list of numbers underlies each of these checks.
 */
#include "ManyWindows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace kalvox::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Tests the condition before the clock, so one that already holds returns at once without
// sleeping.
template <typename Condition>
bool waitFor(Condition condition) {
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// An empty result means the property is absent, holds no items or could not be read; callers use
// that as their presence test.
std::vector<unsigned long> cardinals(Display* display, Window window, const char* property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1024, False, AnyPropertyType,
                         &type, &format, &items, &after, &data) == Success &&
      data != nullptr) {
    if (format == 32) {
      // Xlib hands out format 32 items as longs, 8 bytes each on 64-bit Linux, so they must not be
      // read as 32-bit integers.
      const auto* longs = reinterpret_cast<const unsigned long*>(data);
      values.assign(longs, longs + items);
    } else if (type != None) {
      values.push_back(0);  // present, of another format
    }
    XFree(data);
  }
  return values;
}

bool windowManagerRuns(Display* display) {
  return !cardinals(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK").empty();
}

}  // namespace

std::vector<Window> openManyWindows(Display* display, int count) {
  std::vector<Window> windows;
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  // Kept as a long because Xlib also reads format 32 data as longs when setting a property.
  const unsigned long pid = static_cast<unsigned long>(getpid());
  for (int i = 0; i < count; ++i) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10 + i, 10 + i, 200, 100, 0, 0, 0);
    // XClassHint takes non-const char pointers, hence writable arrays instead of literals.
    char name[] = "bench-window", className[] = "BenchWindow";
    XClassHint hint{name, className};
    XSetClassHint(display, window, &hint);
    const std::string title = "Fenster " + std::to_string(i + 1) + " - Dokument";
    XStoreName(display, window, title.c_str());
    XChangeProperty(display, window, nameAtom, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(display, window);
    windows.push_back(window);
  }
  XSync(display, False);
  if (windowManagerRuns(display)) {
    waitFor([&] {
      return std::all_of(windows.begin(), windows.end(),
                         [&](Window window) { return !cardinals(display, window, "WM_STATE").empty(); });
    });
  }
  return windows;
}

bool putInFront(Display* display, Window window) {
  const Window root = DefaultRootWindow(display);
  if (!windowManagerRuns(display)) {
    // The window must already be viewable, or the server answers the focus request with BadMatch.
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    return true;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager: the window manager does as told
  event.xclient.data.l[1] = CurrentTime;
  // Sent to the root with these masks, the message reaches the window manager, which selects for
  // substructure redirection there.
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  return waitFor([&] {
    const auto active = cardinals(display, root, "_NET_ACTIVE_WINDOW");
    return !active.empty() && active[0] == window;
  });
}

}  // namespace kalvox::bench
