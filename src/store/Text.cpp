/*
 * Quotes texts and compares them byte by byte, without any locale.
 */
#include "Text.h"

#include <algorithm>

namespace kalvox {

std::string quoted(std::string_view text) { return "\x84" + std::string(text) + "\x93"; }

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The sizes must match first, as std::equal reads a.size() bytes of b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace kalvox
