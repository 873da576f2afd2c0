/*
 * Reads and stores single settings in a text file of lines. Nothing is cached: each call loads the
 * file afresh, and a store writes the whole list back. Both find a key through findKeyLine, so
 * when a key occurs twice, the first line is the one read and replaced.
 */
#include "Options.h"

#include "DataFolder.h"
#include "FileSystem.h"
#include "LineFile.h"

namespace kalvox {
namespace {

long long findKeyLine(const LineList& lines, std::string_view key) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lineHoldsKey(lines[i], key)) return static_cast<long long>(i);
  }
  return -1;
}

}  // namespace

std::string optionsFilePath(const std::string& dataDir) { return dataDir + std::string(kOptionsFileName); }

bool lineHoldsKey(std::string_view line, std::string_view key) noexcept {
  // Without a "|", find returns npos and substr yields the whole line.
  return line.substr(0, line.find('|')) == key;
}

std::string optionen_laden(const std::string& dataDir, std::string_view key) {
  const std::string path = optionsFilePath(dataDir);
  if (!fs::isFile(path)) return "0";
  const LineList lines = LoadLines(path);
  const long long index = findKeyLine(lines, key);
  if (index < 0) return "0";
  const std::string_view line = lines[static_cast<std::size_t>(index)];
  const auto bar = line.find('|');
  // Only the first "|" separates, so "k|a|b" gives "a|b".
  return std::string(bar == std::string_view::npos ? line : line.substr(bar + 1));
}

void Optionen_speichern(const std::string& dataDir, std::string_view key, std::string_view value) {
  ensureDataFolder(dataDir);
  const std::string path = optionsFilePath(dataDir);
  const std::string newLine = std::string(key) + "|" + std::string(value);
  if (!fs::isFile(path)) {
    SaveLines(path, LineList{newLine});
    return;
  }
  LineList lines = LoadLines(path);
  const long long index = findKeyLine(lines, key);
  if (index < 0) {
    lines.append(newLine);
  } else {
    // The insert pushes the old line to index + 1, which is the one erased next.
    lines.insert(static_cast<std::size_t>(index), newLine);
    lines.erase(static_cast<std::size_t>(index) + 1);
  }
  SaveLines(path, lines);
}

}  // namespace kalvox
