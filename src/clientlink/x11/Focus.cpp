#include "Focus.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>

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

bool hasState(Display* display, Window window, Atom state, Atom value) {
  const auto states = readCardinals(display, window, state, XA_ATOM);
  return std::find(states.begin(), states.end(), value) != states.end();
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

// FocusIn reaches a window also when the focus enters one of its descendants; other clients'
// selections on the window are their own and stay untouched.
FocusWait::FocusWait(Display* display, Window window)
    : display_(display),
      window_(window),
      state_(XInternAtom(display, "_NET_WM_STATE", False)),
      demandsAttention_(XInternAtom(display, "_NET_WM_STATE_DEMANDS_ATTENTION", False)) {
  XSelectInput(display_, window_, FocusChangeMask | StructureNotifyMask | PropertyChangeMask);
  demandedAttentionBefore_ = hasState(display_, window_, state_, demandsAttention_);
}

FocusWait::~FocusWait() {
  XSelectInput(display_, window_, NoEventMask);
  XSync(display_, False);
  discardQueuedEvents(display_);
}

bool FocusWait::until(Clock::time_point deadline) {
  return until(deadline, [this] { return focusIsWithin(display_, window_); });
}

bool FocusWait::untilShown(Clock::time_point deadline) {
  return until(deadline, [this] { return isViewable(display_, window_); });
}

template <typename Condition>
bool FocusWait::until(Clock::time_point deadline, Condition done) {
  for (;;) {
    if (done()) return true;
    if (refusedOrGone()) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (XPending(display_) == 0) {
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      poll(&connection, 1, static_cast<int>(left.count()));
    }
  }
}

// Reads the events that woke the wait; only the window's own say anything beyond "look again".
bool FocusWait::refusedOrGone() {
  bool refused = false;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
    if (event.xany.window != window_) continue;
    if (event.type == DestroyNotify) refused = true;
    if (event.type == PropertyNotify && event.xproperty.atom == state_ && !demandedAttentionBefore_ &&
        hasState(display_, window_, state_, demandsAttention_)) {
      refused = true;
      marked_ = true;
    }
  }
  return refused;
}

bool demandsAttention(Display* display, Window window) {
  return hasState(display, window, XInternAtom(display, "_NET_WM_STATE", False),
                  XInternAtom(display, "_NET_WM_STATE_DEMANDS_ATTENTION", False));
}

Fronting bringToFrontAndWait(Display* display, Window window, std::chrono::milliseconds timeout) {
  const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  const bool managed = windowManagerSupports(display, activeWindow);
  const bool iconic = isIconic(display, window);
  // Without a window manager nothing maps a withdrawn window for us: it cannot take the focus,
  // and waiting for it would be in vain.
  if (!managed && !iconic && !isViewable(display, window)) return Fronting::NotFocused;
  const auto deadline = Clock::now() + timeout;
  FocusWait wait(display, window);
  // A minimised window comes back when mapped; not every window manager brings it back for the
  // activation request alone.
  if (iconic) XMapRaised(display, window);
  if (managed) {
    requestActivation(display, window, activeWindow);
  } else {
    // The focus can go only to a window that is shown.
    XSync(display, False);
    if (iconic && !wait.untilShown(deadline)) return Fronting::NotFocused;
    XRaiseWindow(display, topLevelOf(display, window));
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
  }
  XSync(display, False);
  if (wait.until(deadline)) return Fronting::Focused;
  return wait.marked() ? Fronting::Marked : Fronting::NotFocused;
}

}  // namespace kalvox::x11
