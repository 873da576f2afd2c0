#pragma once
// A desktop with many windows for the benchmarks: plain top-level windows of the calling
// process, each with a class, a title and its PID, as a browser's, an editor's and a file
// manager's windows have.

#include <X11/Xlib.h>

#include <vector>

namespace kalvox::bench {

// Opens and maps them; when a window manager runs, returns once it manages every one.
std::vector<Window> openManyWindows(Display* display, int count);

// Puts the window in front (asks the window manager where one runs) and waits until it is;
// false when it did not come within 20 s.
bool putInFront(Display* display, Window window);

}  // namespace kalvox::bench
