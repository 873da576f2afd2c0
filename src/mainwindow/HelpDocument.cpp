/*
 * Builds the candidate paths for the help document from the program's folder and returns the first
 * that is a file, made absolute.
 */
#include "HelpDocument.h"

#include "FileSystem.h"

namespace kalvox::mainwindow {

std::vector<std::string> helpDocumentPlaces(const std::string& programFolder) {
  const std::string name(kHelpFileName);
  std::string folder = programFolder;
  // An empty folder gets no slash: "/Hilfe.pdf" would point at the root.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return {name, folder + name, folder + "../share/kalvox/" + name};
}

std::optional<std::string> findHelpDocument(const std::string& programFolder) {
  for (const auto& place : helpDocumentPlaces(programFolder)) {
    if (fs::isFile(place)) return fs::absolutePath(place);
  }
  return std::nullopt;
}

}  // namespace kalvox::mainwindow
