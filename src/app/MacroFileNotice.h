#pragma once
// What the main window and the editor both tell the user about a macro file.

#include <string>
#include <string_view>

#include "Dialogs.h"

namespace kalvox {

// A file path as it reads inside one of the program's Windows-1252 texts. Windows paths are in
// that code page already; Linux file names are UTF-8 and are shown by their characters where the
// code page has them.
std::string pathInText(std::string_view path);

// The notice for a macro file that no longer exists, naming its full path.
MessageSpec missingMacroFileNotice(std::string_view macroFile);

}  // namespace kalvox
