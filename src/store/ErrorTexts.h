#pragma once
// The German texts of the errors Kalvox can meet, as Windows-1252 bytes, and the rule of the
// general error box.

#include <cstdint>
#include <string>
#include <string_view>

#include "WideText.h"

namespace kalvox {

// The application title, which captions the general error box.
inline constexpr std::string_view kApplicationTitle = "Kalvox 5.2";

// The path as the system names it; the texts show it by its characters (pathInText).
std::string openErrorText(std::string_view absolutePath, std::string_view systemText);
std::string createErrorText(std::string_view absolutePath, std::string_view systemText);
// Follows the create error where a failed save left the file's new or old content under another
// name (its name could not be given back): names those files. Empty where it left none.
std::string copiesLeftText(std::string_view newCopy, std::string_view oldCopy);
std::string writeErrorText();
// A line SaveLines refuses: it holds a line break and would come back as other lines.
std::string lineNotStorableText(std::string_view absolutePath, std::size_t lineNumber);
// Why a file of wide text is neither read nor written over; in the open or the create error in
// place of the system's text.
std::string wideTextReason(WideText kind);
std::string notAnIntegerText(std::string_view value);
std::string listIndexText(long long index);
std::string noTimerText();

// The text the general error box shows: the error's text, with a "." appended when its last
// character sorts above ".".
std::string errorBoxText(std::string_view errorText);

// An operating system's error description as the error texts quote it: trailing blanks, line
// breaks and dots removed.
std::string trimSystemText(std::string_view text);

// Converts a stored setting to a 32-bit integer as the settings are written (decimal, optional
// sign); raises KalvoxError with notAnIntegerText otherwise, also when it does not fit 32 bits.
std::int32_t toInteger(std::string_view value);

}  // namespace kalvox
