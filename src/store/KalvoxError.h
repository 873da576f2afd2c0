#pragma once
// An error that ends the handling of the current event and shows in the general error box.
// Its text is Windows-1252 bytes, like every text of the program.

#include <stdexcept>
#include <string>

namespace kalvox {

class KalvoxError : public std::runtime_error {
 public:
  explicit KalvoxError(const std::string& text) : std::runtime_error(text) {}
};

// Raised by the line-file routines: a file that cannot be opened, created or written.
class FileError : public KalvoxError {
 public:
  using KalvoxError::KalvoxError;
};

}  // namespace kalvox
