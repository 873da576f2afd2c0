#pragma once
// Where the help document is looked for: the current folder first (where the program has
// always looked), then next to the program, then where an installation puts it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvox::mainwindow {

inline constexpr std::string_view kHelpFileName = "Hilfe.pdf";

// The places in the order they are tried; programFolder is the folder of the executable.
std::vector<std::string> helpDocumentPlaces(const std::string& programFolder);

// The absolute path of the first place that holds the document, or nothing.
std::optional<std::string> findHelpDocument(const std::string& programFolder);

}  // namespace kalvox::mainwindow
