#include "StandinLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Win1252.h"

namespace kalvox::standin {

Log::Log(const std::string& path) : fd_(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644)) {
  if (fd_ < 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

void Log::write(const std::string& lines) {
  if (::write(fd_, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size())) std::exit(1);
}

std::string characterLines(const std::string& utf8, long& characters) {
  std::string lines;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const auto bytes = kalvox::utf8ToWin1252(utf8.substr(pos, length));
    char line[32];
    if (bytes && bytes->size() == 1) {
      std::snprintf(line, sizeof line, "char %02X\n", static_cast<unsigned char>((*bytes)[0]));
    } else {
      // Strips the length bits from the lead byte: the shift is 1, 3, 4 or 5 for lengths 1 to 4,
      // so a three-byte lead E2 is masked with 0F and leaves 2.
      char32_t ch = lead & (0xFF >> (length + (length > 1)));
      for (std::size_t i = 1; i < length && pos + i < utf8.size(); ++i) ch = (ch << 6) | (utf8[pos + i] & 0x3F);
      std::snprintf(line, sizeof line, "char U+%04X\n", static_cast<unsigned>(ch));
    }
    lines += line;
    // Added to the caller's count, never reset here, so a total can run over several calls.
    ++characters;
    pos += length;
  }
  return lines;
}

}  // namespace kalvox::standin
