#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <string>
#include <string_view>
#include <vector>

namespace kalvox::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, ending in the platform's separator.
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + std::string(name); }

 private:
  std::string path_;
};

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, std::string_view bytes);
// The names in a folder, "." and ".." left out.
std::vector<std::string> folderEntries(const std::string& folder);

}  // namespace kalvox::test
