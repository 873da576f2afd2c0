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
// mostly nothing changed: the batch listens to the root, the window manager's check window and
// the window in front, and while none of them changed, the last description holds. Else the
// window last in front is asked for along with the window manager's hints in one round trip,
// and its program is not read again.
struct LastFront {
  Window checkWindow = None;  // the window manager's _NET_SUPPORTING_WM_CHECK window
  Window window = None;
  long process = 0;
  std::string program;
  std::optional<TopLevelWindow> described;
  bool noWindowManager = false;  // none named the window in front
};

// The window in front as the window manager names it (_NET_ACTIVE_WINDOW), described: without
// asking the server while nothing it rests on changed, else in one round trip when it is the
// one last in front, else in two. Handle 0 when none is active. Nothing when no window manager
// that names it runs, or the batch cannot read: the caller then looks for the focus through
// Xlib.
std::optional<TopLevelWindow> describeActiveWindow(Display* display, PropertyBatch& batch, LastFront& last);

}  // namespace kalvox::x11
