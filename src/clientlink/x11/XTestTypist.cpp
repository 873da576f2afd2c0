#include "XTestTypist.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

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

// Each event waits for the server, so the keys reach the client one by one in order.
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

void XTestTypist::type(std::string_view text) {
  if (text.empty()) return;
  CapsLockReleased capsLock(display_);
  bindings_.sync();
  const KeyboardLayout layout = KeyboardLayout::read(display_, bindings_.boundKeycodes());

  // Batches: as many characters as the spare keycodes can carry at once are bound in one change
  // and typed; a batch ends only where a character needs a keycode the batch has pressed already.
  std::vector<KeyStroke> batch;
  std::size_t next = 0;
  while (next < text.size()) {
    batch.clear();
    for (; next < text.size(); ++next) {
      const auto byte = static_cast<unsigned char>(text[next]);
      if (const auto stroke = layout.strokeFor(byte)) {
        batch.push_back(*stroke);
        continue;
      }
      const KeySym keysym = keysymForByte(byte);
      if (keysym == NoSymbol || bindings_.empty()) continue;  // no key can type it
      const KeyCode keycode = bindings_.keycodeFor(keysym);
      if (keycode == 0) break;
      batch.push_back(KeyStroke{keycode, kNoModifier});
    }
    bindings_.applyBatch();
    for (const KeyStroke& stroke : batch) press(display_, layout, stroke);
    XSync(display_, False);
    bindings_.endBatch();
  }
}

}  // namespace kalvox::x11
