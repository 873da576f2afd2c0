#pragma once
// Every character a line may hold, for tests and benchmarks that type them.

#include <string>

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

}  // namespace kalvox::test
