#pragma once
// A snapshot of the keyboard map: for each Windows-1252 byte the key and the modifiers
// (none, Shift, AltGr, both) that type it in the active layout group.

#include <X11/Xlib.h>

#include <array>
#include <optional>
#include <set>

namespace kalvox::x11 {

// The modifier keys the typist may hold down while it presses a key.
enum HeldModifier : unsigned { kNoModifier = 0, kHoldShift = 1, kHoldLevel3 = 2 };

struct KeyStroke {
  KeyCode keycode = 0;
  unsigned held = kNoModifier;  // HeldModifier bits
};

class KeyboardLayout {
 public:
  // Reads the map and the active group, leaving out the keycodes given. Modifiers locked right
  // now (Num Lock, a locked level) take part in choosing the level, except Caps Lock, which the
  // typist releases while typing.
  static KeyboardLayout read(Display* display, const std::set<KeyCode>& leaveOut);

  // How to type the byte with the current map, or nothing when no key types it.
  std::optional<KeyStroke> strokeFor(unsigned char byte) const { return strokes_[byte]; }

  KeyCode shiftKey() const { return shiftKey_; }
  KeyCode level3Key() const { return level3Key_; }

 private:
  std::array<std::optional<KeyStroke>, 256> strokes_{};
  KeyCode shiftKey_ = 0;
  KeyCode level3Key_ = 0;
};

}  // namespace kalvox::x11
