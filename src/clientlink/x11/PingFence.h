#pragma once
// Proof that a client has handled every key sent to it so far, through the window manager's ping
// (_NET_WM_PING): the server delivers a client's events in order, and a client answers the ping
// from the same event loop that turns its keys into characters, so its answer comes after it
// has read every key sent before the ping. A keycode may then take a new character at once
// instead of after a fixed wait.

#include <X11/Xlib.h>

#include <chrono>

namespace kalvox::x11 {

class PingFence {
 public:
  using Clock = std::chrono::steady_clock;

  explicit PingFence(Display* display);

  // The client that gets the keys from now on (a line); one that does not list _NET_WM_PING in
  // its WM_PROTOCOLS (or None) cannot confirm anything.
  void target(Window window);

  // Pings the client and waits for its answer, at most until the deadline. True when it
  // answered: every key sent before has been read. A client that did not answer in time is not
  // asked again until it is the target anew.
  bool confirm(Clock::time_point deadline);

 private:
  bool waitForAnswer(long token, Clock::time_point deadline);

  Display* display_;
  Atom protocols_;
  Atom ping_;
  Window window_ = None;
  bool answers_ = false;
  long lastToken_ = 0;
};

}  // namespace kalvox::x11
