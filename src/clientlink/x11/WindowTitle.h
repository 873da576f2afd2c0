#pragma once
// The title of the window in front, as the Windows-1252 bytes the foreground watch tests.

#include <X11/Xlib.h>

#include <string>

namespace kalvox::x11 {

// The window in front: the window manager's _NET_ACTIVE_WINDOW, or without one the top-level
// client window that holds the keyboard focus. None when there is none.
Window foregroundWindow(Display* display);

// The window's title in Windows-1252: _NET_WM_NAME, else WM_NAME. Characters the code page lacks
// become "?", as Windows shows such a title to a program that reads it in its code page.
std::string windowTitle(Display* display, Window window);

}  // namespace kalvox::x11
