/*
 * Converts between Windows-1252, Unicode characters and UTF-8, and renders file paths as
 * Windows-1252. One table for the bytes 80 to 9F serves both directions; the other bytes equal
 * their character's number. UTF-8 input goes through one strict decoder, which leaves the position
 * alone on failure, so the text conversions can give up while the path conversion skips a byte and
 * goes on. No state is kept between calls.
 */
#include "Win1252.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kalvox {
namespace {

// 80..9F, the only range where Windows-1252 differs from Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are the longest form written, enough as the table's highest character is 2122. The
// euro sign, 20AC, becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// Decodes one UTF-8 character at pos and advances pos; nothing on a malformed sequence.
std::optional<char32_t> nextUtf8(std::string_view s, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  int extra = 0;
  char32_t ch = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    ch = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    ch = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    ch = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read; pos is
  // still at the lead byte.
  if (pos + extra >= s.size()) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const auto cont = static_cast<unsigned char>(s[pos + i]);
    if ((cont & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (cont & 0x3F);
  }
  // The least character for each count of continuation bytes, to refuse overlong forms: C0 80
  // decodes to 0, below the 80 that a two-byte sequence must reach.
  constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (ch < kLeast[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  pos += 1 + extra;
  return ch;
}

}  // namespace

char32_t win1252ToUnicode(unsigned char byte) noexcept {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

std::optional<unsigned char> unicodeToWin1252(char32_t ch) noexcept {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<unsigned char>(ch);
  // Characters 80 to 9F are looked up too: 81 is in the table and maps to itself, while 80 is not,
  // as that byte is the euro sign, and gives nothing.
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == ch) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

std::string win1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) appendUtf8(out, win1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

namespace {

// The UTF-8 text as Windows-1252, a character the code page lacks as the stand-in given, or
// nothing for such a character without one; nothing for text that is no UTF-8.
std::optional<std::string> toWin1252(std::string_view utf8, std::optional<char> standIn) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto ch = nextUtf8(utf8, pos);
    if (!ch) return std::nullopt;
    const auto byte = unicodeToWin1252(*ch);
    // Past this line byte or standIn holds a value, so the one picked below can be dereferenced.
    if (!byte && !standIn) return std::nullopt;
    out += byte ? static_cast<char>(*byte) : *standIn;
  }
  return out;
}

}  // namespace

std::optional<std::string> utf8ToWin1252(std::string_view utf8) { return toWin1252(utf8, std::nullopt); }

std::optional<std::string> utf8ToWin1252Lossy(std::string_view utf8) { return toWin1252(utf8, '?'); }

std::string cp1252(std::string_view utf8) {
  auto bytes = utf8ToWin1252(utf8);
  if (!bytes) throw std::logic_error("text does not fit Windows-1252");
  return *bytes;
}

namespace {

char shownByte(char32_t ch) {
  const auto byte = unicodeToWin1252(ch);
  return byte ? static_cast<char>(*byte) : '?';
}

std::string utf8PathInText(std::string_view path) {
  std::string shown;
  shown.reserve(path.size());
  std::size_t pos = 0;
  while (pos < path.size()) {
    if (const auto ch = nextUtf8(path, pos)) {
      shown += shownByte(*ch);
    } else {
      shown += '?';  // a byte that begins no character
      // nextUtf8 left pos where it was, so without this step the loop would not end. A cut-off E2
      // 82 at the end gives two question marks, one for each byte.
      ++pos;
    }
  }
  return shown;
}

}  // namespace

#ifdef _WIN32
std::string pathInText(std::string_view path, unsigned ansiCodePage) {
  // An empty path returns here because MultiByteToWideChar fails on a length of 0.
  if (ansiCodePage == 1252 || path.empty()) return std::string(path);
  if (ansiCodePage == CP_UTF8) return utf8PathInText(path);
  // Bytes that stand for no character come back as the code page's stand-in for one.
  const int length = static_cast<int>(path.size());
  const int size = MultiByteToWideChar(ansiCodePage, 0, path.data(), length, nullptr, 0);
  if (size <= 0) return std::string(path.size(), '?');
  std::wstring characters(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(ansiCodePage, 0, path.data(), length, characters.data(), size);
  std::string shown;
  shown.reserve(characters.size());
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const wchar_t unit = characters[i];
    // A pair of surrogates is one character, which Windows-1252 lacks.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < characters.size() && characters[i + 1] >= 0xDC00 &&
        characters[i + 1] <= 0xDFFF) {
      // Skips the low half; the high half alone is then looked up, finds no byte and gives one
      // question mark for the pair.
      ++i;
    }
    shown += shownByte(static_cast<char32_t>(unit));
  }
  return shown;
}

std::string pathInText(std::string_view path) { return pathInText(path, GetACP()); }
#else
std::string pathInText(std::string_view path) { return utf8PathInText(path); }
#endif

}  // namespace kalvox
