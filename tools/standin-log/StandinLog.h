#pragma once
// The log both stand-in game clients write and the end-to-end tests read: one line per event
// ("char E4", "char U+263A", "key Return", ...), each event written whole.

#include <string>

namespace kalvox::standin {

class Log {
 public:
  // Opens the file for appending; ends the program when it cannot.
  explicit Log(const std::string& path);
  // One write per event, so a reader never sees half of one.
  void write(const std::string& lines);

 private:
  int fd_;
};

// The characters of UTF-8 text as log lines: a character Windows-1252 holds by its byte, any
// other by its code point; adds their number to characters.
std::string characterLines(const std::string& utf8, long& characters);

}  // namespace kalvox::standin
