#pragma once
// Every character a line may hold, for tests and benchmarks that type them.

#include <initializer_list>
#include <string>
#include <vector>

namespace kalvox::test {

// What Windows-1252 prints: ASCII from the blank, the typographic block from 80 and Latin-1,
// without DEL and the five bytes the code page leaves unassigned (81, 8D, 8F, 90, 9D).
inline std::string printableWindows1252() {
  std::string all;
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) continue;
    all += static_cast<char>(byte);
  }
  return all;
}

// The text in lines of at most the length a message may have (the classic client and the servers
// take 128 characters), cut anywhere: a longer line would go out split at blanks, and a long run
// without one not at all.
inline std::vector<std::string> inMessages(const std::string& text, std::size_t limit = 128) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size(); at += limit) lines.push_back(text.substr(at, limit));
  return lines;
}

// The lines of each text, one after the other.
inline std::vector<std::string> inMessages(std::initializer_list<std::string> texts) {
  std::vector<std::string> lines;
  for (const std::string& text : texts) {
    const auto parts = inMessages(text);
    lines.insert(lines.end(), parts.begin(), parts.end());
  }
  return lines;
}

}  // namespace kalvox::test
