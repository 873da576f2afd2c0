#pragma once
// The few window-system operations the client link needs. One implementation per platform
// (win32/, x11/); tests use a recording fake.
//
// The keys and the text of a line go only to the client window the sender names, and only while
// it is in front with the keyboard focus: on X11 to the window last brought to the front
// (bringToFront), which must still hold the X focus; on Windows to the foreground window, which
// must be that window, restored. A key or text for any other window is not pressed at all, so
// nothing lands in another program. Nor is anything pressed or typed while a modifier key is
// held: it would turn the keys into shortcuts.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TopLevelWindow.h"

namespace kalvox {

// Virtual-key codes of the two keys the client link presses.
enum class Key : std::uint16_t { Return = 0x0D, Escape = 0x1B };

// How a request to bring the client to the front ended.
enum class Fronting {
  AlreadyInFront,  // it held the focus already: it has taken it long since
  Fronted,         // it came to the front now: a client may need a moment to take the focus
  NotFronted,      // it did not come (the window manager refused, the window closed or hangs)
};

// How typing a text into the client ended.
enum class Typed {
  Whole,     // every byte reached the window
  NoFocus,   // the window was not in front with the focus, nor could be given it: nothing was typed
  Stopped,   // stopped midway: the window closed or lost the focus (Windows: another came to the
             // front)
  Hung,      // the client did not take a character in time
  NoKey,     // a character that no key types, or more characters the keyboard map lacks than
             // there are spare keys (Wine): nothing of the text was typed
  KeysHeld,  // a modifier key was held down: nothing of the text was typed, or, when it went down
             // midway, nothing after it
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // A top-level window of that class, whatever its title, or 0.
  virtual WindowHandle findWindowByClass(std::string_view className) = 0;
  // The top-level windows a player could bring to the front (shown or minimised; not hidden or
  // withdrawn ones), with their class, title and program, the one in front last first (topmost
  // first), as the client matcher takes them.
  virtual std::vector<TopLevelWindow> topLevelWindows() = 0;
  // The foreground window, described as above, its title as foregroundTitle reads it; handle 0
  // and nothing else when no window is in front.
  virtual TopLevelWindow foregroundWindow() = 0;
  // Whether the desktop is a Wayland session, whose native Wayland windows this window system
  // cannot see (a client that opens one is not found).
  virtual bool waylandSession() const { return false; }
  // Makes the window the foreground window holding the keyboard focus, restoring it first when
  // it is minimised, and waits (a bounded time) until it is; 0 changes nothing.
  virtual Fronting bringToFront(WindowHandle window) = 0;
  // One press and release of the key through the system's input stream, for the client window
  // given. It must be in front already: on X11 the window the last bringToFront brought, still
  // holding the focus; on Windows the foreground window. Neither brings it. False, with nothing
  // pressed, when it is not, or while a modifier key is held; false too when the client did not
  // read the key in time. True when the key reached it.
  virtual bool tapKey(Key key, WindowHandle client) = 0;
  // Hands each byte of text to the window as a typed character, in order. Bytes are
  // Windows-1252; the byte 27 is the Escape character. On X11 the characters are key presses to
  // the window holding the X focus, which is brought to the front first unless it holds it; on
  // Windows they are character messages to the window's focus, and the window must be the
  // foreground window already (bringToFront): its thread then gets the focus within it. Nothing
  // is typed before the window has the focus. Anything but Whole means the line is not whole in
  // the client, so the caller can drop it rather than send part of it.
  virtual Typed typeIntoWindow(WindowHandle window, std::string_view text) = 0;
  // Whether Shift, Ctrl, Alt, AltGr or the Windows (Super) key is held down now: a key or
  // character pressed meanwhile would be a shortcut in the client, not text. (Under Wine, keys
  // held while a program outside Wine has the X focus show only once a Wine window has it.)
  virtual bool modifiersHeld() = 0;
  // Waits until the client has read every key and character sent to it so far (a round trip
  // through its event loop), at most a short while. True when it confirmed; false when it
  // cannot confirm (it offers no way) or did not in time.
  virtual bool inputRead(WindowHandle client) = 0;
  // Whether the client runs with rights above Kalvox's (started "as administrator"), so the
  // system drops the input Kalvox gives it without a word.
  virtual bool beyondReach(WindowHandle /*client*/) { return false; }
  // Lets the time pass; a client reads its input once a frame.
  virtual void pause(std::chrono::milliseconds duration);
  // The foreground window's title as Windows-1252 bytes, at most 254 of them; empty when there
  // is no foreground window or no title.
  virtual std::string foregroundTitle() = 0;
  // A new line is about to be sent: what was learned while sending the last one (a window
  // manager refusing to bring the client to the front, say) holds no longer.
  virtual void beginSend() {}
};

}  // namespace kalvox
