#pragma once
// Every text file of the program is read and written whole, through these two routines.

#include <string>
#include <string_view>

#include "LineList.h"

namespace kalvox {

// Splits bytes into lines: CR LF, LF or CR end a line; a break at the end adds no empty line.
// Every other byte, NUL included, belongs to its line, so joining the lines loses none.
std::vector<std::string_view> splitLines(std::string_view bytes);

// The file's lines, in order. Raises FileError with the open error.
LineList LoadLines(const std::string& path);

// The lines of a macro file, which are shown, sent and written back: as LoadLines, and raises
// the open error also for a file of wide text (WideText.h), naming what it is.
LineList LoadMacroLines(const std::string& path);

// Raises FileError with the create error when the file holds wide text, which a save would
// replace by lines Kalvox cannot read it as. Nothing when there is no such file, or it cannot be
// read (the save reports that).
void refuseToReplaceWideText(const std::string& path);

// Afterwards the file holds exactly these lines, each followed by CR LF. The old content is
// replaced atomically, so a failure leaves it untouched. Raises FileError with the create error
// (also for a read-only file) or the write error, and without touching the file when a line holds
// CR or LF (it would read back as other lines).
void SaveLines(const std::string& path, const LineList& lines);

// The bytes SaveLines writes for lines.
std::string joinLines(const LineList& lines);

}  // namespace kalvox
