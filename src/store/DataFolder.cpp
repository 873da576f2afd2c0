/*
 * Builds the per-user data path from environment variables, creates that folder and cuts paths
 * down to file names, with separate versions for Windows and other systems.
 */
#include "DataFolder.h"

#include <cstdlib>

#include "FileSystem.h"

namespace kalvox {
namespace {

std::string environment(const char* name) {
  // getenv gives null for an unset variable, from which no std::string may be built.
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

#ifdef _WIN32

std::string dataDirectory() { return environment("Userprofile") + "\\appdata\\local\\Kalvox\\"; }

void ensureDataFolder(const std::string& dataDir) {
  if (!fs::isFolder(dataDir)) fs::createFolder(dataDir);
}

std::string fileNamePart(std::string_view path) {
  const auto cut = path.find_last_of("\\:");
  // "C:\a\b.txt" gives "b.txt"; a path ending in a separator gives an empty string.
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

#else

std::string dataDirectory() {
  std::string base = environment("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (base.empty() || base.front() != '/') base = environment("HOME") + "/.local/share";
  // base can't be empty here, as back() requires: the fallback ends in "/.local/share" even
  // without HOME.
  if (base.back() != '/') base += '/';
  return base + "Kalvox/";
}

void ensureDataFolder(const std::string& dataDir) {
  if (!fs::isFolder(dataDir)) fs::createFolderTree(dataDir);
}

std::string fileNamePart(std::string_view path) {
  const auto cut = path.find_last_of('/');
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

#endif

}  // namespace kalvox
