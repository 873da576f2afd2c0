/*
 * Sends the targeted window a ping message with a fresh token and waits for the copy that comes
 * back through the root window. The target is set first, because that reads whether the window
 * lists the ping at all. Each confirm then overwrites the same flag with its outcome, so after one
 * missed deadline later calls return false at once.
 */
#include "PingFence.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <vector>

#include "XConnection.h"

namespace kalvox::x11 {
namespace {

struct Expected {
  Atom protocols;
  Atom ping;
  long token;
  Window window;
};

// Matches on the token and the pinged window, both carried in the data, since the answer itself is
// addressed to the root.
Bool isAnswer(Display*, XEvent* event, XPointer data) {
  const auto& expected = *reinterpret_cast<const Expected*>(data);
  const XClientMessageEvent& message = event->xclient;
  return event->type == ClientMessage && message.message_type == expected.protocols && message.format == 32 &&
         static_cast<Atom>(message.data.l[0]) == expected.ping && message.data.l[1] == expected.token &&
         static_cast<Window>(message.data.l[2]) == expected.window;
}

}  // namespace

PingFence::PingFence(Display* display)
    : display_(display),
      protocols_(XInternAtom(display, "WM_PROTOCOLS", False)),
      ping_(XInternAtom(display, "_NET_WM_PING", False)) {}

void PingFence::target(Window window) {
  window_ = window;
  const auto protocols = window == None ? std::vector<unsigned long>{} : readCardinals(display_, window, protocols_, XA_ATOM);
  answers_ = std::find(protocols.begin(), protocols.end(), ping_) != protocols.end();
}

bool PingFence::confirm(Clock::time_point deadline) {
  if (!answers_) return false;
  const Window root = DefaultRootWindow(display_);
  // The client sends its answer to the root window for those who watch its children.
  XSelectInput(display_, root, SubstructureNotifyMask);
  // A late answer to ping 1 cannot pass for the answer to ping 2.
  const long token = ++lastToken_;
  XEvent ping{};
  ping.xclient.type = ClientMessage;
  ping.xclient.window = window_;
  ping.xclient.message_type = protocols_;
  ping.xclient.format = 32;
  ping.xclient.data.l[0] = static_cast<long>(ping_);
  ping.xclient.data.l[1] = token;  // stands where the time would; the client sends it back
  ping.xclient.data.l[2] = static_cast<long>(window_);
  // With an empty event mask the server delivers to the client that created the window, whatever
  // events it selected.
  XSendEvent(display_, window_, False, NoEventMask, &ping);
  const bool answered = waitForAnswer(token, deadline);
  answers_ = answered;
  XSelectInput(display_, root, NoEventMask);
  XSync(display_, False);
  discardQueuedEvents(display_);
  return answered;
}

bool PingFence::waitForAnswer(long token, Clock::time_point deadline) {
  Expected expected{protocols_, ping_, token, window_};
  for (;;) {
    XEvent event;
    // Flushes the ping, reads what has arrived, and takes the answer out of the queue.
    if (XCheckIfEvent(display_, &event, isAnswer, reinterpret_cast<XPointer>(&expected))) return true;
    // Rounded up, so 0.4 ms left still polls for 1 ms instead of counting as expired.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    // The result is not needed: after an event, a timeout or a signal the loop looks at queue and
    // clock again.
    poll(&connection, 1, static_cast<int>(left.count()));
  }
}

}  // namespace kalvox::x11
