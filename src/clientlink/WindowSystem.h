#pragma once
// The few window-system operations the client link needs. One implementation per platform
// (win32/, x11/); tests use a recording fake.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TopLevelWindow.h"

namespace kalvox {

// Virtual-key codes of the two keys the client link presses.
enum class Key : std::uint16_t { Return = 0x0D, Escape = 0x1B };

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // A top-level window of that class, whatever its title, or 0.
  virtual WindowHandle findWindowByClass(std::string_view className) = 0;
  // The top-level windows with their class, title and program, the one in front last first
  // (topmost first), as the client matcher takes them.
  virtual std::vector<TopLevelWindow> topLevelWindows() = 0;
  // The foreground window, described as above, its title as foregroundTitle reads it; handle 0
  // and nothing else when no window is in front.
  virtual TopLevelWindow foregroundWindow() = 0;
  // Whether the desktop is a Wayland session, whose native Wayland windows this window system
  // cannot see (a client that opens one is not found).
  virtual bool waylandSession() const { return false; }
  // Makes the window the foreground window; 0 changes nothing.
  virtual void bringToFront(WindowHandle window) = 0;
  // One press and release of the key through the system's input stream, meant for the client
  // window given. True when the key reached it.
  virtual bool tapKey(Key key, WindowHandle client) = 0;
  // Gives the window the keyboard focus and hands it each byte of text as a typed character,
  // in order. Bytes are Windows-1252; the byte 27 is the Escape character. True when the window
  // took the focus and every byte; false when typing could not start or stopped midway (the
  // window closed, hung or lost the focus), so the caller can drop the line rather than send
  // part of it.
  virtual bool typeIntoWindow(WindowHandle window, std::string_view text) = 0;
  // The foreground window's title as Windows-1252 bytes, at most 254 of them; empty when there
  // is no foreground window or no title.
  virtual std::string foregroundTitle() = 0;
  // A new line is about to be sent: what was learned while sending the last one (a window
  // manager refusing to bring the client to the front, say) holds no longer.
  virtual void beginSend() {}
};

}  // namespace kalvox
