#pragma once
// Every text file of the program is read and written whole, through these two routines.

#include <string>
#include <string_view>

#include "LineList.h"

namespace kalvox {

// Splits bytes into lines: CR LF, LF or CR end a line; a break at the end adds no empty line;
// the first NUL ends the text.
std::vector<std::string_view> splitLines(std::string_view bytes);

// The file's lines, in order. Raises FileError with the open error.
LineList LoadLines(const std::string& path);

// Afterwards the file holds exactly these lines, each followed by CR LF. The old content is
// replaced atomically, so a failure leaves it untouched. Raises FileError with the create error
// (also for a read-only file) or the write error, and without touching the file when a line holds
// CR, LF or NUL (it would read back as other lines).
void SaveLines(const std::string& path, const LineList& lines);

// The bytes SaveLines writes for lines.
std::string joinLines(const LineList& lines);

}  // namespace kalvox
