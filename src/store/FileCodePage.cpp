/*
 * Picks the code page for macro lines and converts between its bytes and wide text, measuring
 * first and then filling a buffer of that size.
 */
#include "FileCodePage.h"

namespace kalvox::win32ui {

UINT fileCodePage(UINT ansiCodePage) { return ansiCodePage == CP_UTF8 ? kWindows1252 : ansiCodePage; }

std::optional<std::string> toCodePage(std::wstring_view text, UINT codePage) {
  // Both Windows calls fail on length 0, which would make empty text look unconvertible.
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  BOOL lacking = FALSE;
  // Measures only, and sets lacking where a default character would stand in. CP_UTF8 refuses that
  // pointer, so fileCodePage replaces it beforehand.
  const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, nullptr, &lacking);
  if (size <= 0 || lacking) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), length, bytes.data(), size, nullptr, nullptr) !=
      size) {
    return std::nullopt;
  }
  return bytes;
}

std::wstring fromCodePage(std::string_view bytes, UINT codePage) {
  if (bytes.empty()) return std::wstring();
  const int length = static_cast<int>(bytes.size());
  const int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
  // A failed conversion looks the same to callers as empty input.
  if (size <= 0) return std::wstring();
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), length, text.data(), size);
  return text;
}

}  // namespace kalvox::win32ui
