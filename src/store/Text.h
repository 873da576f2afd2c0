#pragma once
// Small helpers for Windows-1252 texts: quoting a name in a message, comparing names as Windows
// compares window classes and file names.

#include <string>
#include <string_view>

namespace kalvox {

// The text in German quotation marks, „text“, as Windows-1252 bytes.
std::string quoted(std::string_view text);

// Equal when only the letters A to Z differ in case; every other byte must match exactly.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace kalvox
