#pragma once
// Types Windows-1252 text as key presses through XTest, to whichever window holds the focus.

#include <X11/Xlib.h>

#include <functional>
#include <string_view>

#include "WindowSystem.h"

namespace kalvox::x11 {

class SpareKeyBindings;

// Whether Shift, Control, Alt, AltGr, Super or another modifier key is down, as XKB's base state
// has it; true too when the server does not say.
bool modifiersHeld(Display* display);

class XTestTypist {
 public:
  // Characters missing from the map go through the bindings, which outlive a line.
  XTestTypist(Display* display, SpareKeyBindings& bindings);

  // Presses and releases one key per byte, with Shift and AltGr held as the map requires, into
  // whichever window holds the focus. A character missing from the map is bound to a spare
  // keycode (see SpareKeyBindings); the byte 27 is the Escape key, 13 Return, 9 Tab, 8 BackSpace.
  // Caps Lock is released while typing.
  // Nothing is typed (NoKey) when a byte has no key (another control byte, a byte the code page
  // leaves unassigned, a character the map lacks with no spare keycode, or for Wine more such
  // characters than it has spare keys); nor (KeysHeld) while a modifier key is held down, which
  // would make the letters shortcuts: the caller waits for the player to let go. A modifier
  // pressed midway stops the typing the same way, before the next key.
  // focusHeld is asked before each key once the keys before it have reached the server: when it
  // turns false (the window closed or lost the focus), the typing stops (Stopped), so the rest of
  // the line goes to no other window.
  Typed type(std::string_view text, const std::function<bool()>& focusHeld);

 private:
  Display* display_;
  SpareKeyBindings& bindings_;
};

}  // namespace kalvox::x11
