#include "XTestTypist.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <optional>
#include <set>
#include <vector>

#include "KeyboardLayout.h"
#include "SpareKeyBindings.h"
#include "Win1252Keysyms.h"

namespace kalvox::x11 {
namespace {

// Caps Lock would turn bound lower-case letters into capitals; it is released for the typing
// and locked again afterwards. Key events carry the state of their moment, so no client sees
// the change late.
class CapsLockReleased {
 public:
  explicit CapsLockReleased(Display* display) : display_(display) {
    XkbStateRec state{};
    if (XkbGetState(display_, XkbUseCoreKbd, &state) == Success && (state.locked_mods & LockMask)) {
      wasLocked_ = true;
      XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, 0);
      XSync(display_, False);
    }
  }
  ~CapsLockReleased() {
    if (!wasLocked_) return;
    XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, LockMask);
    XSync(display_, False);
  }
  CapsLockReleased(const CapsLockReleased&) = delete;
  CapsLockReleased& operator=(const CapsLockReleased&) = delete;

 private:
  Display* display_;
  bool wasLocked_ = false;
};

// Events go out at once, in order; a round trip per event would halve the speed and changes
// nothing the client sees. The batch ends with one (see type), so the server has handled every
// key before the batch counts as pressed.
void fakeKey(Display* display, KeyCode keycode, bool down) {
  XTestFakeKeyEvent(display, keycode, down ? True : False, CurrentTime);
  XFlush(display);
}

void press(Display* display, const KeyboardLayout& layout, const KeyStroke& stroke) {
  if (stroke.held & kHoldShift) fakeKey(display, layout.shiftKey(), true);
  if (stroke.held & kHoldLevel3) fakeKey(display, layout.level3Key(), true);
  fakeKey(display, stroke.keycode, true);
  fakeKey(display, stroke.keycode, false);
  if (stroke.held & kHoldLevel3) fakeKey(display, layout.level3Key(), false);
  if (stroke.held & kHoldShift) fakeKey(display, layout.shiftKey(), false);
}

}  // namespace

bool modifiersHeld(Display* display) {
  XkbStateRec state{};
  // Unknown counts as held: a key typed with Control held is a command in the client.
  return XkbGetState(display, XkbUseCoreKbd, &state) != Success || state.base_mods != 0;
}

XTestTypist::XTestTypist(Display* display, SpareKeyBindings& bindings) : display_(display), bindings_(bindings) {}

Typed XTestTypist::type(std::string_view text, const std::function<bool()>& focusHeld) {
  if (text.empty()) return Typed::Whole;
  // The typist's own Shift and AltGr go up after each key, so any modifier down is the player's.
  if (modifiersHeld(display_)) return Typed::KeysHeld;
  CapsLockReleased capsLock(display_);
  bindings_.sync();
  const KeyboardLayout layout = KeyboardLayout::read(display_, bindings_.boundKeycodes());
  // Wine reads the third and fourth level of a key (AltGr) only where it recognised the layout;
  // such characters go through a spare keycode instead.
  const auto strokeFor = [&](unsigned char byte) -> std::optional<KeyStroke> {
    auto stroke = layout.strokeFor(byte);
    if (stroke && bindings_.wine() && (stroke->held & kHoldLevel3)) return std::nullopt;
    return stroke;
  };
  // A line with a character no key can type is not begun: typed without it, it would say
  // something else.
  std::set<KeySym> spare;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (strokeFor(byte)) continue;
    const KeySym keysym = keysymForByte(byte);
    if (keysym == NoSymbol) return Typed::NoKey;  // a control byte, or one Windows-1252 leaves undefined
    spare.insert(keysym);
  }
  if (!spare.empty() && bindings_.empty()) return Typed::NoKey;
  if (bindings_.wine() && spare.size() > SpareKeyBindings::kWineSlots) return Typed::NoKey;

  // Batches: as many characters as the spare keycodes can carry at once are bound in one change
  // and typed; a batch ends only where a character needs a keycode the batch has pressed already.
  std::vector<KeyStroke> batch;
  std::size_t next = 0;
  while (next < text.size()) {
    batch.clear();
    for (; next < text.size(); ++next) {
      const auto byte = static_cast<unsigned char>(text[next]);
      if (const auto stroke = strokeFor(byte)) {
        batch.push_back(*stroke);
        continue;
      }
      const KeyCode keycode = bindings_.keycodeFor(keysymForByte(byte));
      if (keycode == 0) break;
      batch.push_back(KeyStroke{keycode, kNoModifier});
    }
    bindings_.applyBatch();
    std::optional<Typed> stopped;
    for (const KeyStroke& stroke : batch) {
      // Both are round trips: the server has handled every key before them.
      if (!focusHeld()) {
        stopped = Typed::Stopped;
      } else if (modifiersHeld(display_)) {
        stopped = Typed::KeysHeld;
      }
      if (stopped) break;
      press(display_, layout, stroke);
    }
    XSync(display_, False);
    bindings_.endBatch(batch.size());
    if (stopped) return *stopped;
  }
  return Typed::Whole;
}

}  // namespace kalvox::x11
