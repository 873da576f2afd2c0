#pragma once
// A top-level client window as the client matcher takes it: WM_CLASS, title and program.

#include <X11/Xlib.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PropertyBatch.h"
#include "TopLevelWindow.h"

namespace kalvox::x11 {

// The programs of the processes read so far, by PID, as many windows share one.
using ProgramsByProcess = std::map<long, std::string>;

// WM_CLASS's two strings, the title as windowTitle reads it, and the program of the process
// _NET_WM_PID names (empty without one).
TopLevelWindow describeWindow(Display* display, Window window, ProgramsByProcess& programs);

// The same for many windows, their properties read in one round trip (one by one through Xlib
// when the batch cannot).
std::vector<TopLevelWindow> describeWindows(Display* display, PropertyBatch& batch, const std::vector<Window>& windows,
                                            ProgramsByProcess& programs);

// What the last look at the window in front found. The watch looks every half second, and
// mostly nothing changed: the batch listens to the windows the look rests on (the root, the
// window manager's check window and the window in front, or without a window manager the window
// holding the focus), and while none of them changed, the last description holds.
struct LastFront {
  Window checkWindow = None;  // the window manager's _NET_SUPPORTING_WM_CHECK window
  Window window = None;       // the window it named as in front
  long process = 0;           // of that window, with the program read for it
  std::string program;
  std::optional<TopLevelWindow> described;  // none when the next look must read again
};

// The window in front, described; handle 0 when none is. Without asking the server while
// nothing the last look rests on changed. Under a window manager the one it names
// (_NET_ACTIVE_WINDOW), else the top-level window holding the keyboard focus.
TopLevelWindow describeFrontWindow(Display* display, PropertyBatch& batch, LastFront& last);

}  // namespace kalvox::x11
