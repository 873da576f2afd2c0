#pragma once
// Lines are Windows-1252 bytes from file to screen; Qt shows Unicode. These two conversions are
// the only place where the bytes meet Qt's strings.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace kalvox::ui {

// Every byte becomes the character it stands for in Windows-1252, so any line can be shown.
QString fromWin1252(std::string_view bytes);

// The Windows-1252 bytes of a text, or nothing when it holds a character the code page lacks.
std::optional<std::string> toWin1252(const QString& text);

// The program's own texts, written in UTF-8 source.
inline QString ownText(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace kalvox::ui
