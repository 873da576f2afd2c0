#include "WideText.h"

#include <cstring>

namespace kalvox {
namespace {

bool isBreak(char c) { return c == '\r' || c == '\n'; }

bool nulBesideABreak(std::string_view bytes) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  for (const char* p = begin; p < end; ++p) {
    p = static_cast<const char*>(std::memchr(p, '\0', static_cast<std::size_t>(end - p)));
    if (p == nullptr) return false;
    if ((p > begin && isBreak(p[-1])) || (p + 1 < end && isBreak(p[1]))) return true;
  }
  return false;
}

}  // namespace

// A byte-order mark counts only with a NUL after it: wide text of the lists' characters, and its
// line breaks, always holds some, while a list of single bytes whose first line starts with "ÿþ"
// or "þÿ" (which Kalvox itself may have saved) holds none.
WideText wideTextOf(std::string_view bytes) noexcept {
  using namespace std::string_view_literals;
  if (bytes.starts_with("\xFF\xFE\0\0"sv) || bytes.starts_with("\0\0\xFE\xFF"sv)) return WideText::Utf32;
  const bool marked = bytes.starts_with("\xFF\xFE"sv) || bytes.starts_with("\xFE\xFF"sv);
  if (marked && bytes.find('\0', 2) != std::string_view::npos) return WideText::Utf16;
  return nulBesideABreak(bytes) ? WideText::Unmarked : WideText::None;
}

}  // namespace kalvox
