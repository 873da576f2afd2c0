#pragma once
// Windows-1252 is the code page of every text Kalvox stores and types. Lines stay bytes from file
// to file; these conversions exist only for showing and typing them where the platform has no ANSI
// code page, and for writing the program's own German texts from UTF-8 source.

#include <optional>
#include <string>
#include <string_view>

namespace kalvox {

// The Unicode character a Windows-1252 byte stands for. The five bytes the code page leaves
// unassigned (81, 8D, 8F, 90, 9D) map to the C1 controls of the same value, as Windows does,
// so every byte survives a round trip.
char32_t win1252ToUnicode(unsigned char byte) noexcept;

// The byte for a Unicode character, or nothing when the code page has no such character.
std::optional<unsigned char> unicodeToWin1252(char32_t ch) noexcept;

std::string win1252ToUtf8(std::string_view bytes);

// Nothing when the text is not valid UTF-8 or holds a character without a Windows-1252 byte.
std::optional<std::string> utf8ToWin1252(std::string_view utf8);

// Each character without a Windows-1252 byte as "?", as a window title shows it; nothing when the
// text is not valid UTF-8.
std::optional<std::string> utf8ToWin1252Lossy(std::string_view utf8);

// A file path as it reads inside one of the program's Windows-1252 texts: shown by its characters,
// each character the code page lacks as "?" (so are bytes that encode no character), never as the
// bytes that encode it. Linux file names are UTF-8; Windows file names are bytes of the system's
// ANSI code page, which is mostly Windows-1252 itself but can be UTF-8 or another.
std::string pathInText(std::string_view path);
#ifdef _WIN32
std::string pathInText(std::string_view path, unsigned ansiCodePage);
#endif

// The program's own texts, written in UTF-8 source, as the Windows-1252 bytes they are.
// Only for texts known to fit the code page.
std::string cp1252(std::string_view utf8);

}  // namespace kalvox
