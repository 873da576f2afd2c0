#pragma once
// What the main window and the editor both tell the user about a macro file.

#include <string>
#include <string_view>

#include "Dialogs.h"
#include "Win1252.h"

namespace kalvox {

// The notice for a macro file that no longer exists, naming its full path.
MessageSpec missingMacroFileNotice(std::string_view macroFile);

}  // namespace kalvox
