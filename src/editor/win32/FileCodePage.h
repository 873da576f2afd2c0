#pragma once
// The code page the entry dialog converts the field's text with, to and from the bytes of a
// macro file line.
//
// Lines are bytes in the system's ANSI code page. With "Use Unicode UTF-8 for worldwide language
// support" switched on, that code page is UTF-8 (65001), which has no single byte for "ü" and
// refuses the flags that detect a missing character; lines then are Windows-1252 bytes, the code
// page of the program's own texts.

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

}  // namespace kalvox::win32ui
