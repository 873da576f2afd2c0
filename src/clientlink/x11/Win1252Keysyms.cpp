/*
 * Maps Windows-1252 bytes to X keysyms and back, without mutable state. One table for 80..9F
 * serves both directions: the forward lookup indexes it, the reverse one searches it after the
 * cheaper range checks.
 */
#include "Win1252Keysyms.h"

#define XK_PUBLISHING
#define XK_TECHNICAL
#include <X11/keysym.h>

#include <array>

#include "Win1252.h"

namespace kalvox::x11 {
namespace {

// A Unicode keysym is this base plus the code point, so U+02C6 becomes 0x10002C6.
constexpr KeySym kUnicodeKeysymBase = 0x1000000;

// The bytes 80..9F; NoSymbol where the code page has no character, a Unicode keysym where X
// has no classic one.
constexpr std::array<KeySym, 32> kHighKeysyms = {
    XK_EuroSign,           NoSymbol,           XK_singlelowquotemark, XK_function,
    XK_doublelowquotemark, XK_ellipsis,        XK_dagger,             XK_doubledagger,
    kUnicodeKeysymBase + 0x02C6, XK_permille,  XK_Scaron,             kUnicodeKeysymBase + 0x2039,
    XK_OE,                 NoSymbol,           XK_Zcaron,             NoSymbol,
    NoSymbol,              XK_leftsinglequotemark, XK_rightsinglequotemark, XK_leftdoublequotemark,
    XK_rightdoublequotemark, XK_enfilledcircbullet, XK_endash,        XK_emdash,
    kUnicodeKeysymBase + 0x02DC, XK_trademark, XK_scaron,             kUnicodeKeysymBase + 0x203A,
    XK_oe,                 NoSymbol,           XK_zcaron,             XK_Ydiaeresis};

}  // namespace

KeySym keysymForByte(unsigned char byte) noexcept {
  switch (byte) {
    case 8: return XK_BackSpace;
    case 9: return XK_Tab;
    case 13: return XK_Return;
    case 27: return XK_Escape;
    default: break;
  }
  if ((byte >= 0x20 && byte <= 0x7E) || byte >= 0xA0) return byte;
  if (byte >= 0x80 && byte <= 0x9F) return kHighKeysyms[byte - 0x80];
  return NoSymbol;
}

std::optional<unsigned char> byteForKeysym(KeySym keysym) noexcept {
  // The table holds NoSymbol in its gaps, so without this check the search below would return 0x81
  // for it.
  if (keysym == NoSymbol) return std::nullopt;
  if (keysym >= kUnicodeKeysymBase && keysym <= kUnicodeKeysymBase + 0x10FFFF) {
    const auto ch = static_cast<char32_t>(keysym - kUnicodeKeysymBase);
    // Control code points are refused in Unicode form: 0x1000009 gives nothing, while XK_Tab gives
    // 9.
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return std::nullopt;
    return unicodeToWin1252(ch);
  }
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
    return static_cast<unsigned char>(keysym);
  }
  // Asks the forward mapping, so both directions agree on these four.
  for (unsigned char byte : {8, 9, 13, 27}) {
    if (keysymForByte(byte) == keysym) return byte;
  }
  // XK_endash stands at index 22, giving 0x96. The table's Unicode entries never match here, as
  // that range has returned above.
  for (std::size_t i = 0; i < kHighKeysyms.size(); ++i) {
    if (kHighKeysyms[i] == keysym) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace kalvox::x11
