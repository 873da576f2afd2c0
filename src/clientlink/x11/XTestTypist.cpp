#include "XTestTypist.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <optional>
#include <set>
#include <thread>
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

// A hotkey that starts the typing may still be held down: its Control or Alt would turn the
// letters into commands, its Shift into capitals. The typing waits until the user lets go, at
// most this long.
constexpr std::chrono::seconds kModifierReleaseLimit{2};

void waitForModifiersReleased(Display* display) {
  const auto deadline = std::chrono::steady_clock::now() + kModifierReleaseLimit;
  for (;;) {
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success || state.base_mods == 0) return;
    if (std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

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

XTestTypist::XTestTypist(Display* display, SpareKeyBindings& bindings) : display_(display), bindings_(bindings) {}

bool XTestTypist::type(std::string_view text, const std::function<bool()>& focusHeld) {
  if (text.empty()) return true;
  waitForModifiersReleased(display_);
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
  if (bindings_.wine()) {
    std::set<KeySym> spare;
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (!strokeFor(byte) && keysymForByte(byte) != NoSymbol) spare.insert(keysymForByte(byte));
    }
    if (spare.size() > SpareKeyBindings::kWineSlots) return false;  // no key of it typed
  }

  // Batches: as many characters as the spare keycodes can carry at once are bound in one change
  // and typed; a batch ends only where a character needs a keycode the batch has pressed already.
  std::vector<KeyStroke> batch;
  std::size_t next = 0;
  bool whole = true;  // false once a byte that has a key nowhere was left out
  while (next < text.size()) {
    batch.clear();
    for (; next < text.size(); ++next) {
      const auto byte = static_cast<unsigned char>(text[next]);
      if (const auto stroke = strokeFor(byte)) {
        batch.push_back(*stroke);
        continue;
      }
      const KeySym keysym = keysymForByte(byte);
      if (keysym == NoSymbol) {  // a control byte, or one Windows-1252 leaves undefined: no key types it
        whole = false;
        continue;
      }
      if (bindings_.empty()) {  // a character the map lacks, and no spare keycode to bind it to
        whole = false;
        continue;
      }
      const KeyCode keycode = bindings_.keycodeFor(keysym);
      if (keycode == 0) break;
      batch.push_back(KeyStroke{keycode, kNoModifier});
    }
    bindings_.applyBatch();
    bool lostFocus = false;
    for (const KeyStroke& stroke : batch) {
      // The focus query is a round trip: the server has handled every key before it.
      if (!focusHeld()) {
        lostFocus = true;
        break;
      }
      press(display_, layout, stroke);
    }
    XSync(display_, False);
    bindings_.endBatch(batch.size());
    if (lostFocus) return false;
  }
  return whole;
}

}  // namespace kalvox::x11
