#pragma once
// Which X keysym types which Windows-1252 byte. Printable Latin-1 bytes are their own keysyms;
// the characters of 80..9F use the classic keysyms where X has one (EuroSign, endash, ...) and
// Unicode keysyms otherwise.

#include <X11/X.h>

#include <optional>

namespace kalvox::x11 {

// The keysym to press for a byte: Escape for 27, Return for 13, Tab for 9, BackSpace for 8;
// NoSymbol for the other control bytes and the five bytes the code page leaves unassigned,
// which no key types.
KeySym keysymForByte(unsigned char byte) noexcept;

// The byte a keysym types, when it is one of the keysyms above or the Unicode keysym of a
// Windows-1252 character. Keypad keysyms type nothing here: they depend on Num Lock.
std::optional<unsigned char> byteForKeysym(KeySym keysym) noexcept;

}  // namespace kalvox::x11
