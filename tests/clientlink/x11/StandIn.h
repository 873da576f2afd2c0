#pragma once
// The stand-in game client run by a test (tools/standin-x11 on Xlib, or tools/standin-sdl2 on
// SDL2), and what it recorded.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "VirtualXServer.h"
#include "WindowSystem.h"

namespace kalvox::test {

enum class Toolkit { Xlib, Sdl2 };

// "Xlib" or "Sdl2", for test names.
std::string toolkitName(Toolkit toolkit);

class StandIn {
 public:
  // Starts it with the options (--class, --title, ...) and waits until its window is shown and
  // listed by the window manager, if there is one.
  // program: a copy of the stand-in under another name, when the test wants one.
  StandIn(VirtualXServer& server, const std::string& logPath, const std::vector<std::string>& options = {},
          Toolkit toolkit = Toolkit::Xlib, const std::string& program = {});

  // What arrived, as bytes: the Escape key as 1B, the Return key as 0D, each character as its
  // Windows-1252 byte, and anything else (another key, a character without a byte) as its log
  // line between two NUL bytes, which no text holds.
  std::string received() const;

  // Waits until at least that many bytes arrived; false after the timeout.
  bool waitForReceived(std::size_t size, std::chrono::milliseconds timeout) const;

  ChildProcess& process() { return *process_; }

  // Every whole line of the log so far.
  std::vector<std::string> logLines() const;
  // Waits until the log holds a line that equals `line`, at least `count` times in all.
  bool waitForLine(const std::string& line, std::size_t count, std::chrono::milliseconds timeout) const;
  // Asks the stand-in in chat mode, through its window, to log "mark" once it has logged all it
  // did with the input sent before (at the end of the frame that reads the request), and waits
  // for that; false after the timeout.
  bool markAndWait(Display* display, unsigned long window, std::chrono::milliseconds timeout) const;

 private:
  std::string logPath_;
  std::unique_ptr<ChildProcess> process_;
};

// Types a mark into a window of the test's own as a user does who switched to it: asks again
// until the window manager has brought it to the front, since a busy one can take longer than
// one focus timeout. False when it never did within the time. A mark typed in a try that then
// reported the focus lost may arrive twice.
bool typeMarkWhenInFront(WindowSystem& windows, WindowHandle window, const std::string& mark,
                         std::chrono::milliseconds timeout);

// What the stand-in receives for one line sent by SendToUO: the Escape key, the Escape
// character (typed as the Escape key), the text and the Return key.
std::string sentLine(const std::string& text);

// The stand-in's program, copied into the folder under the name: a process of that program is
// what the window system sees (in /proc, and as the SDL stand-in's WM_CLASS).
std::string standInCopy(Toolkit toolkit, const std::string& folder, const std::string& name);

// A ClassicUO folder as the client keeps one: the Xlib stand-in's program as
// ClassicUO.bin.x86_64, and the profile of the character "Held" (account "acc", server "srv", the
// last one played) under Data/Profiles, whose "Activate chat after Enter" is as given. Returns
// the program.
std::string classicUoFolder(const std::string& folder, bool chatAfterEnter);

}  // namespace kalvox::test
