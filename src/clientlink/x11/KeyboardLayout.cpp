#include "KeyboardLayout.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

#include "Win1252Keysyms.h"

namespace kalvox::x11 {
namespace {

struct ModifierKeys {
  KeyCode shift = 0;
  KeyCode level3 = 0;
  unsigned level3Mask = 0;
  std::set<KeyCode> all;  // every keycode that sets a modifier
};

ModifierKeys readModifierKeys(Display* display, XkbDescPtr xkb) {
  const auto baseSym = [xkb](KeyCode keycode) {
    return XkbKeyNumGroups(xkb, keycode) > 0 ? XkbKeySymEntry(xkb, keycode, 0, 0) : NoSymbol;
  };
  ModifierKeys keys;
  XModifierKeymap* map = XGetModifierMapping(display);
  if (map == nullptr) return keys;
  for (int mod = 0; mod < 8; ++mod) {
    for (int i = 0; i < map->max_keypermod; ++i) {
      const KeyCode keycode = map->modifiermap[mod * map->max_keypermod + i];
      if (keycode == 0) continue;
      keys.all.insert(keycode);
      if (mod == ShiftMapIndex && keys.shift == 0) keys.shift = keycode;
      if (keys.level3 == 0 && baseSym(keycode) == XK_ISO_Level3_Shift) {
        keys.level3 = keycode;
        keys.level3Mask = 1u << mod;
      }
    }
  }
  XFreeModifiermap(map);
  return keys;
}

// The group a key uses when the keyboard is in the given group, following the key's rule for
// groups it does not have.
int effectiveGroup(XkbDescPtr xkb, KeyCode keycode, int group) {
  const int groups = XkbKeyNumGroups(xkb, keycode);
  if (group < groups) return group;
  const unsigned char info = XkbKeyGroupInfo(xkb, keycode);
  switch (XkbOutOfRangeGroupAction(info)) {
    case XkbClampIntoRange: return groups - 1;
    case XkbRedirectIntoRange: {
      const int redirected = XkbOutOfRangeGroupNumber(info);
      return redirected < groups ? redirected : 0;
    }
    default: return group % groups;
  }
}

// The shift level the key type gives for the modifiers, as the server computes it.
int levelFor(const XkbKeyTypeRec& type, unsigned modifiers) {
  const unsigned relevant = modifiers & type.mods.mask;
  for (int i = 0; i < type.map_count; ++i) {
    const XkbKTMapEntryRec& entry = type.map[i];
    if (entry.active && entry.mods.mask == relevant) return entry.level;
  }
  return 0;
}

// Whether the key sits in the block of letters, digits and signs every PC keyboard has, by its
// XKB name. Programs that keep their own keyboard tables (Wine does, for the Windows programs
// it runs) know those keys; a character bound to another key, such as the "(" of a keypad
// key that some maps carry, reaches them as an unknown key without a character.
bool inMainBlock(XkbDescPtr xkb, KeyCode keycode) {
  if (xkb->names == nullptr || xkb->names->keys == nullptr) return true;  // nothing to tell them apart
  const std::string_view name(xkb->names->keys[keycode].name, strnlen(xkb->names->keys[keycode].name, XkbKeyNameLength));
  if (name == "TLDE" || name == "BKSL" || name == "LSGT" || name == "SPCE") return true;
  return name.size() == 4 && name[0] == 'A' && (name[1] == 'E' || name[1] == 'D' || name[1] == 'C' || name[1] == 'B') &&
         std::isdigit(static_cast<unsigned char>(name[2])) && std::isdigit(static_cast<unsigned char>(name[3]));
}

struct XkbFree {
  void operator()(XkbDescPtr xkb) const { XkbFreeKeyboard(xkb, 0, True); }
};

}  // namespace

KeyboardLayout KeyboardLayout::read(Display* display, const std::set<KeyCode>& leaveOut) {
  KeyboardLayout layout;
  std::unique_ptr<XkbDescRec, XkbFree> xkb(
      XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd));
  XkbStateRec state{};
  if (!xkb || XkbGetState(display, XkbUseCoreKbd, &state) != Success) return layout;

  const ModifierKeys modifierKeys = readModifierKeys(display, xkb.get());
  layout.shiftKey_ = modifierKeys.shift;
  layout.level3Key_ = modifierKeys.level3;
  const unsigned lockedMods = state.locked_mods & ~LockMask;

  XkbGetNames(display, XkbKeyNamesMask, xkb.get());
  // Keys of the main block win, then fewer held modifiers: every key is tried bare before any is
  // tried with Shift.
  for (const bool mainBlock : {true, false}) {
    for (unsigned held : {0u, 1u, 2u, 3u}) {
      if ((held & kHoldShift) && modifierKeys.shift == 0) continue;
      if ((held & kHoldLevel3) && modifierKeys.level3 == 0) continue;
      const unsigned mods = lockedMods | ((held & kHoldShift) ? ShiftMask : 0) |
                            ((held & kHoldLevel3) ? modifierKeys.level3Mask : 0);
      for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
        const auto key = static_cast<KeyCode>(keycode);
        if (XkbKeyNumGroups(xkb.get(), key) == 0 || modifierKeys.all.contains(key) || leaveOut.contains(key) ||
            inMainBlock(xkb.get(), key) != mainBlock) {
          continue;
        }
        const int group = effectiveGroup(xkb.get(), key, state.group);
        const XkbKeyTypeRec& type = *XkbKeyKeyType(xkb.get(), key, group);
        const int level = levelFor(type, mods);
        if (level >= XkbKeyGroupWidth(xkb.get(), key, group)) continue;
        const auto byte = byteForKeysym(XkbKeySymEntry(xkb.get(), key, level, group));
        if (byte && !layout.strokes_[*byte]) layout.strokes_[*byte] = KeyStroke{key, held};
      }
    }
  }

  return layout;
}

}  // namespace kalvox::x11
