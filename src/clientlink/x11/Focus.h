#pragma once
// Bringing a top-level window to the front with the keyboard focus.

#include <X11/Xlib.h>

#include <chrono>

namespace kalvox::x11 {

using Clock = std::chrono::steady_clock;

// Whether the keyboard focus is on the window or on one of its descendants.
bool focusIsWithin(Display* display, Window window);

// Waits for the focus to come to a window, woken by the server's events rather than by asking
// again and again. Set up before whatever is to bring the focus, so no event is missed.
class FocusWait {
 public:
  FocusWait(Display* display, Window window);
  ~FocusWait();
  FocusWait(const FocusWait&) = delete;
  FocusWait& operator=(const FocusWait&) = delete;

  // True once the focus is within the window. False at the deadline, when the window is
  // destroyed, or when the window manager marks it as demanding attention, which is what it does
  // instead of bringing forward a window it refuses to.
  bool until(Clock::time_point deadline);
  // True once the window is shown (mapped, with its parents); false at the deadline or when it
  // is destroyed.
  bool untilShown(Clock::time_point deadline);
  // Whether the wait ended since the window manager marked the window as demanding attention.
  bool marked() const { return marked_; }

 private:
  template <typename Condition>
  bool until(Clock::time_point deadline, Condition done);
  bool refusedOrGone();

  Display* display_;
  Window window_;
  Atom state_;
  Atom demandsAttention_;
  bool demandedAttentionBefore_;
  bool marked_ = false;
};

// Whether the window manager shows the window as demanding attention.
bool demandsAttention(Display* display, Window window);

// How a request to come to the front ended.
enum class Fronting {
  Focused,     // the window holds the focus
  Marked,      // the window manager refused, marking the window as demanding attention
  NotFocused,  // not within the time, or the window is gone
};

// Asks for the window to come to the front: through the window manager's _NET_ACTIVE_WINDOW when
// one supports it, else by raising the window and giving it the focus directly. A minimised
// window is mapped first, which brings it back. Then waits, at most the timeout, until the window
// holds the focus.
Fronting bringToFrontAndWait(Display* display, Window window, std::chrono::milliseconds timeout);

}  // namespace kalvox::x11
