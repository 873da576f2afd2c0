#pragma once
// The options file "Optionen.dat" in the data folder: one "key|value" line per setting.

#include <string>
#include <string_view>

namespace kalvox {

inline constexpr std::string_view kOptionsFileName = "Optionen.dat";

// The setting keys, as Windows-1252 bytes ("Höhe" is 48 F6 68 65).
namespace key {
inline constexpr std::string_view X = "X";
inline constexpr std::string_view Y = "Y";
inline constexpr std::string_view Breite = "Breite";
inline constexpr std::string_view Hoehe = "H\xF6he";
inline constexpr std::string_view Dateiname = "Dateiname";
}  // namespace key

std::string optionsFilePath(const std::string& dataDir);

// A line holds a key's setting when the text before its first "|" is the key (or, without a
// "|", the whole line is). Keys match on the whole key, so a file name holding "Y" cannot
// shadow the "Y" setting.
bool lineHoldsKey(std::string_view line, std::string_view key) noexcept;

// The key's value: after the first "|" of its first line, the whole line when it has no "|",
// and "0" when the file or the key is missing. Raises FileError when the file cannot be read.
std::string optionen_laden(const std::string& dataDir, std::string_view key);

// Stores the setting: replaces the key's first line in place, or appends one; all other lines
// stay. Creates the data folder and the file when missing. Raises FileError.
void Optionen_speichern(const std::string& dataDir, std::string_view key, std::string_view value);

}  // namespace kalvox
