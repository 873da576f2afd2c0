#pragma once
// A top-level client window as the client matcher takes it: WM_CLASS, title and program.

#include <X11/Xlib.h>

#include <map>
#include <string>

#include "TopLevelWindow.h"

namespace kalvox::x11 {

// WM_CLASS's two strings, the title as windowTitle reads it, and the program of the process
// _NET_WM_PID names (empty without one). programs holds the programs of the processes read so
// far, as many windows share one.
TopLevelWindow describeWindow(Display* display, Window window, std::map<long, std::string>& programs);

}  // namespace kalvox::x11
