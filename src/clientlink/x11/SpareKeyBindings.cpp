#include "SpareKeyBindings.h"

#include <X11/XKBlib.h>

#include <algorithm>
#include <thread>

#include "PingFence.h"
#include "XConnection.h"

namespace kalvox::x11 {
namespace {

// The core map, as one block of keysyms per keycode.
struct CoreMap {
  explicit CoreMap(Display* display) {
    XDisplayKeycodes(display, &first, &last);
    syms = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perKeycode);
  }
  ~CoreMap() {
    if (syms) XFree(syms);
  }
  CoreMap(const CoreMap&) = delete;
  CoreMap& operator=(const CoreMap&) = delete;

  // Whether the keycode carries this keysym and no other (NoSymbol: nothing at all). The server
  // repeats a binding in the columns of further groups.
  bool carriesOnly(KeyCode keycode, KeySym keysym) const {
    if (syms == nullptr || keycode < first || keycode > last) return false;
    const KeySym* own = syms + (keycode - first) * perKeycode;
    if (perKeycode == 0 || own[0] != keysym) return false;
    return std::all_of(own, own + perKeycode, [&](KeySym sym) { return sym == keysym || sym == NoSymbol; });
  }

  int first = 0, last = 0, perKeycode = 0;
  KeySym* syms = nullptr;
};

std::set<KeyCode> modifierKeycodes(Display* display) {
  std::set<KeyCode> keycodes;
  if (XModifierKeymap* map = XGetModifierMapping(display)) {
    for (int i = 0; i < 8 * map->max_keypermod; ++i) {
      if (map->modifiermap[i] != 0) keycodes.insert(map->modifiermap[i]);
    }
    XFreeModifiermap(map);
  }
  return keycodes;
}

}  // namespace

SpareKeyBindings::SpareKeyBindings(Display* display, std::chrono::milliseconds settle, Confirmation confirmation)
    : display_(display), settle_(settle), confirmation_(confirmation) {}

SpareKeyBindings::~SpareKeyBindings() { restore(); }

void SpareKeyBindings::sync() {
  const CoreMap map(display_);
  if (map.syms == nullptr) return;
  std::erase_if(slots_, [&](Slot& slot) {
    if (map.carriesOnly(slot.keycode, slot.applied)) return false;
    if (!map.carriesOnly(slot.keycode, NoSymbol)) return true;  // taken over by someone else
    slot.applied = NoSymbol;                                     // the map was reloaded
    return false;
  });
  const auto modifiers = modifierKeycodes(display_);
  for (int keycode = map.first; keycode <= map.last; ++keycode) {
    const auto key = static_cast<KeyCode>(keycode);
    const bool known = std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.keycode == key; });
    if (!known && map.carriesOnly(key, NoSymbol) && !modifiers.contains(key)) slots_.push_back(Slot{key});
  }
  std::sort(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) { return a.keycode < b.keycode; });
  for (Slot& slot : slots_) slot.wanted = slot.applied;
}

std::set<KeyCode> SpareKeyBindings::boundKeycodes() const {
  std::set<KeyCode> keycodes;
  for (const Slot& slot : slots_) {
    if (slot.applied != NoSymbol) keycodes.insert(slot.keycode);
  }
  return keycodes;
}

KeyCode SpareKeyBindings::keycodeFor(KeySym keysym) {
  const auto end = wine_ && slots_.size() > kWineSlots ? slots_.begin() + kWineSlots : slots_.end();
  auto slot = std::find_if(slots_.begin(), end, [&](const Slot& s) { return s.wanted == keysym; });
  if (slot == end) {
    slot = std::find_if(slots_.begin(), end, [](const Slot& s) { return !s.inBatch && s.wanted == NoSymbol; });
  }
  if (slot == end) {
    for (auto it = slots_.begin(); it != end; ++it) {
      if (!it->inBatch && (slot == end || it->lastPressed < slot->lastPressed)) slot = it;
    }
  }
  if (slot == end) return 0;
  slot->wanted = keysym;
  slot->inBatch = true;
  return slot->keycode;
}

void SpareKeyBindings::waitForSettle(bool (*changes)(const Slot&)) { waitForSettle(changes, settle_); }

void SpareKeyBindings::waitForSettle(bool (*changes)(const Slot&), std::chrono::milliseconds settle) {
  Clock::time_point latest{};
  for (const Slot& slot : slots_) {
    if (changes(slot)) latest = std::max(latest, slot.lastPressed);
  }
  if (latest <= confirmedUpTo_) return;
  const auto asked = Clock::now();
  const auto answerDeadline = latest + confirmation_.answerLimit;
  if (asked < answerDeadline && confirmRead(answerDeadline)) {
    confirmedUpTo_ = asked;
    unconfirmedKeys_ = 0;
    return;
  }
  const auto settled = latest + settle;
  if (Clock::now() >= settled) return;
  std::this_thread::sleep_until(settled);
}

void SpareKeyBindings::sendChanges(bool (*changes)(const Slot&), KeySym (*symbol)(const Slot&)) {
  if (std::none_of(slots_.begin(), slots_.end(), changes)) return;
  // The server's own description of the keys, so the keys between ours go back exactly as they
  // are: types, groups and symbols.
  XkbDescPtr keyboard = XkbGetMap(display_, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
  if (keyboard == nullptr) return;
  std::vector<std::pair<KeyCode, KeySym>> changed;
  for (Slot& slot : slots_) {
    if (!changes(slot)) continue;
    const KeySym keysym = symbol(slot);
    int twoLevels = XkbTwoLevelIndex;  // level 2 (with Shift) the same character
    if (XkbChangeTypesOfKey(keyboard, slot.keycode, keysym == NoSymbol ? 0 : 1, XkbGroup1Mask, &twoLevels,
                            nullptr) != Success) {
      continue;
    }
    if (keysym != NoSymbol) {
      KeySym* syms = XkbResizeKeySyms(keyboard, slot.keycode, 2);
      if (syms == nullptr) continue;
      syms[0] = syms[1] = keysym;
    }
    slot.applied = keysym;
    changed.emplace_back(slot.keycode, keysym);
  }
  // Slots are ordered by keycode.
  if (!changed.empty() && !changeMap(keyboard, changed.front().first, changed.back().first)) {
    for (const auto& [keycode, keysym] : changed) changeCoreMap(keycode, keysym);
  }
  XkbFreeKeyboard(keyboard, 0, True);
  XSync(display_, False);
  discardQueuedEvents(display_);  // the notices of our own change
}

bool SpareKeyBindings::changeMap(XkbDescPtr keyboard, int first, int last) {
  ErrorTrap trap(display_);
  XkbMapChangesRec change{};
  // The key types go along, unchanged: Xwayland checks the keys' widths against the types of
  // the request alone and refuses a change of symbols without them.
  change.changed = XkbKeyTypesMask | XkbKeySymsMask;
  change.first_type = 0;
  change.num_types = keyboard->map->num_types;
  change.first_key_sym = static_cast<KeyCode>(first);
  change.num_key_syms = static_cast<unsigned char>(last - first + 1);
  XkbChangeMap(display_, keyboard, &change);
  return !trap.failed();
}

// The core request, one keycode at a time so no key between changes, for a server that refuses
// the keyboard extension's.
void SpareKeyBindings::changeCoreMap(KeyCode keycode, KeySym keysym) {
  KeySym syms[2] = {keysym, keysym};
  XChangeKeyboardMapping(display_, keycode, 2, syms, 1);
}

void SpareKeyBindings::applyBatch() {
  constexpr auto changes = [](const Slot& s) { return s.wanted != s.applied; };
  waitForSettle(changes);
  sendChanges(changes, [](const Slot& s) { return s.wanted; });
  if (unconfirmedKeys_ >= kBacklogLimit) waitUntilRead();
}

void SpareKeyBindings::endBatch(std::size_t keys) {
  const auto now = Clock::now();
  for (Slot& slot : slots_) {
    if (slot.inBatch) slot.lastPressed = now;
    slot.inBatch = false;
  }
  lastBatchEnd_ = now;
  unconfirmedKeys_ += keys;
}

void SpareKeyBindings::waitUntilRead() {
  const auto asked = Clock::now();
  const auto answerDeadline = lastBatchEnd_ + confirmation_.answerLimit;
  if (asked < answerDeadline && confirmRead(answerDeadline)) confirmedUpTo_ = asked;
  // A client that cannot confirm is not asked again for the next keys.
  unconfirmedKeys_ = 0;
}

bool SpareKeyBindings::confirmRead(Clock::time_point deadline) {
  if (confirmation_.fence == nullptr || !confirmation_.fence->confirm(deadline)) return false;
  return !wine_ || confirmation_.fence->confirm(deadline);
}

void SpareKeyBindings::restore(std::chrono::milliseconds settle) {
  constexpr auto bound = [](const Slot& s) { return s.applied != NoSymbol; };
  if (std::none_of(slots_.begin(), slots_.end(), bound)) return;
  waitForSettle(bound, settle);
  // Only what is still ours: a keycode someone else bound meanwhile keeps that binding.
  const CoreMap map(display_);
  for (Slot& slot : slots_) {
    if (slot.applied != NoSymbol && !map.carriesOnly(slot.keycode, slot.applied)) slot.applied = NoSymbol;
  }
  sendChanges(bound, [](const Slot&) -> KeySym { return NoSymbol; });
  for (Slot& slot : slots_) slot.wanted = NoSymbol;
}

}  // namespace kalvox::x11
