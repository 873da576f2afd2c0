#pragma once
// Bringing a top-level window to the front with the keyboard focus.

#include <X11/Xlib.h>

#include <chrono>

namespace kalvox::x11 {

// Whether the keyboard focus is on the window or on one of its descendants.
bool focusIsWithin(Display* display, Window window);

// Asks for the window to come to the front: through the window manager's _NET_ACTIVE_WINDOW when
// one supports it, else by raising the window and giving it the focus directly. Then waits, at
// most the timeout, until the window holds the focus; true when it does.
bool bringToFrontAndWait(Display* display, Window window, std::chrono::milliseconds timeout);

}  // namespace kalvox::x11
