#pragma once
// Text in an encoding wider than a byte, as other editors save a list "as Unicode". Kalvox reads
// lines of single bytes: such text would show wrong, and a save, which writes every line break as
// the two bytes CR LF, would tear its line breaks and the characters after them.

#include <string_view>

namespace kalvox {

enum class WideText { None, Utf16, Utf32, Unmarked };

// Told by a UTF-16 or UTF-32 byte-order mark with a NUL after it or, without one, by a NUL right
// before or after a CR or LF byte, as every line break of such text has one. A UTF-8 byte-order mark is single bytes:
// it stays the start of the first line, and a save keeps it there.
WideText wideTextOf(std::string_view bytes) noexcept;

}  // namespace kalvox
