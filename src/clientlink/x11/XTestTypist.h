#pragma once
// Types Windows-1252 text as key presses through XTest, to whichever window holds the focus.

#include <X11/Xlib.h>

#include <functional>
#include <string_view>

namespace kalvox::x11 {

class SpareKeyBindings;

class XTestTypist {
 public:
  // Characters missing from the map go through the bindings, which outlive a line.
  XTestTypist(Display* display, SpareKeyBindings& bindings);

  // Presses and releases one key per byte, with Shift and AltGr held as the map requires. A
  // character missing from the map is bound to a spare keycode (see SpareKeyBindings); the byte 27 is
  // the Escape key, 13 Return, 9 Tab, 8 BackSpace. Other control bytes and the code page's
  // unassigned bytes are left out, since no key types them, and the result is false: the line
  // is not whole. Caps Lock is released while typing, and
  // modifier keys still held down (a hotkey) are waited for, at most two seconds.
  // focusHeld is asked before each character once the keys before it have reached the server:
  // when it turns false (the window closed or lost the focus), the typing stops, so the rest of
  // the line goes to no other window, and the result is false. It is false too when a character
  // the keyboard map lacks found no spare keycode to be bound to.
  bool type(std::string_view text, const std::function<bool()>& focusHeld);

 private:
  Display* display_;
  SpareKeyBindings& bindings_;
};

}  // namespace kalvox::x11
