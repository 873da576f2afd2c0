#include "Focus.h"

#include <thread>

#include "TopLevelWindows.h"
#include "XConnection.h"

namespace kalvox::x11 {
namespace {

void requestActivation(Display* display, Window window, Atom activeWindow) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = activeWindow;
  event.xclient.format = 32;
  // Source 2, a pager: the request comes from the user, so no focus-stealing rule holds it back.
  event.xclient.data.l[0] = 2;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

bool isViewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace

bool focusIsWithin(Display* display, Window window) {
  Window focus = None;
  int revertTo = 0;
  XGetInputFocus(display, &focus, &revertTo);
  while (focus != None && focus != PointerRoot) {
    if (focus == window) return true;
    const auto parent = parentOf(display, focus);
    if (!parent) return false;
    focus = *parent;
  }
  return false;
}

bool bringToFrontAndWait(Display* display, Window window, std::chrono::milliseconds timeout) {
  const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  const bool managed = windowManagerSupports(display, activeWindow);
  if (managed) {
    requestActivation(display, window, activeWindow);
  } else {
    // Without a window manager nothing maps the window for us: a hidden one cannot take the
    // focus, and waiting for it would be in vain.
    if (!isViewable(display, window)) return false;
    XRaiseWindow(display, topLevelOf(display, window));
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
  }
  XSync(display, False);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!focusIsWithin(display, window)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace kalvox::x11
