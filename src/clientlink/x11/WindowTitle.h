#pragma once
// The title of the window in front, as the Windows-1252 bytes the foreground watch tests.

#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace kalvox::x11 {

// The window in front: the window manager's _NET_ACTIVE_WINDOW, or without one the top-level
// client window that holds the keyboard focus. None when there is none.
Window foregroundWindow(Display* display);

// The window's title in Windows-1252: _NET_WM_NAME, else WM_NAME. Characters the code page lacks
// become "?", as Windows shows such a title to a program that reads it in its code page.
std::string windowTitle(Display* display, Window window);

// The same from the properties read already: _NET_WM_NAME when it is UTF8_STRING (else nothing),
// and WM_NAME's type (None when missing) and bytes.
std::string titleFromProperties(Display* display, const std::optional<std::string>& netWmName, Atom wmNameType,
                                std::string wmName);

}  // namespace kalvox::x11
