#pragma once
// Where Kalvox keeps its options file, and how a path's file name is shown.

#include <string>
#include <string_view>

namespace kalvox {

// Windows: the value of "Userprofile" followed by "\appdata\local\Kalvox\".
// Linux: $XDG_DATA_HOME/Kalvox/, else ~/.local/share/Kalvox/. Always ends in the separator.
std::string dataDirectory();

// Creates the data folder when it is missing; a failure is not reported here but shows as the
// create error when the options file is written. Windows creates the last level only, as
// Windows installations always have the profile's folders; a fresh Linux account may lack
// ~/.local/share, so Linux creates the parents too.
void ensureDataFolder(const std::string& dataDir);

// The text after the path's last separator ("/" on Linux, "\" or ":" on Windows).
std::string fileNamePart(std::string_view path);

}  // namespace kalvox
