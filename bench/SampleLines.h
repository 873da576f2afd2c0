#pragma once
// The sample text every benchmark reads, writes or shows: printable Windows-1252 lines of 0 to
// 130 bytes (65 on average, so a million lines with their CR LF make 64 MiB), the same for a
// given count on every run.

#include <cstddef>
#include <random>
#include <string>

namespace kalvox::bench {

inline constexpr std::size_t kMaxLineLength = 130;

// count lines, each followed by CR LF.
inline std::string sampleFileBytes(std::size_t count) {
  std::mt19937 random(20240611u);
  std::uniform_int_distribution<std::size_t> length(0, kMaxLineLength);
  std::uniform_int_distribution<int> byte(0x20, 0xFF);
  std::string bytes;
  bytes.reserve(count * (kMaxLineLength / 2 + 2));
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t n = length(random);
    for (std::size_t k = 0; k < n; ++k) {
      int c = byte(random);
      if (c == 0x7F) c = 'x';
      bytes.push_back(static_cast<char>(c));
    }
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace kalvox::bench
