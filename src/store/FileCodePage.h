#pragma once
// The code pages of the program's bytes on Windows, and the conversions by which the windows show
// them and the client link types them.
//
// The program's own texts (captions, hints, messages) are Windows-1252 bytes on every system.
// File names are bytes in the system's ANSI code page (the ANSI file calls take and give them so).
// Macro file lines are bytes in that code page too, except where it is UTF-8 ("Use Unicode UTF-8
// for worldwide language support"), which has no single byte for "ü" and refuses the flags that
// detect a missing character: lines then are Windows-1252 bytes, as the program's texts are.
// The ANSI calls of user32 (message boxes, window texts, characters sent to a Unicode window)
// read bytes in the ANSI code page, so the program's texts and lines go out as wide text.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace kalvox::win32ui {

inline constexpr UINT kWindows1252 = 1252;

// The code page of macro file lines on a system whose ANSI code page is ansiCodePage.
UINT fileCodePage(UINT ansiCodePage = GetACP());

// The text as bytes of codePage, or nothing when it holds a character codePage lacks (no
// look-alike is put in its place).
std::optional<std::string> toCodePage(std::wstring_view text, UINT codePage);

// The bytes of codePage as text.
std::wstring fromCodePage(std::string_view bytes, UINT codePage);

// One of the program's own texts (Windows-1252 bytes) as text.
inline std::wstring programText(std::string_view bytes) { return fromCodePage(bytes, kWindows1252); }

}  // namespace kalvox::win32ui
