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

// Whether a description reads the program's whole path too: the send does, to find the client's
// settings beside its program; the watch, which looks every half second, needs only the name.
enum class ProgramPaths { Read, Skip };

// The programs of the processes read so far, by PID, as many windows share one.
class ProgramsByProcess {
 public:
  explicit ProgramsByProcess(ProgramPaths paths = ProgramPaths::Read) : paths_(paths) {}

  // Sets the window's program (and its path), reading the process only the first time.
  void describe(TopLevelWindow& window, long process);
  // A process whose program is known already, so it is not read again.
  void remember(long process, std::string program) { known_[process].name = std::move(program); }

 private:
  struct Program {
    std::string name;
    std::string path;
  };
  ProgramPaths paths_;
  std::map<long, Program> known_;
};

// WM_CLASS's two strings, the title as windowTitle reads it, and the program of the process
// _NET_WM_PID names (empty without one), with its path when the programs read paths.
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
