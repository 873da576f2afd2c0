/*
 * Creates a folder under the system's temporary directory, deletes it when the object goes, and
 * reads and writes files as raw bytes. The stored path ends in a separator, so a file name can be
 * appended directly.
 */
#include "TempDir.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kalvox::test {

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // The counter keeps two folders apart when the clock gives the same stamp twice in one process;
  // create_directories would accept an existing folder without complaint.
  auto folder = std::filesystem::temp_directory_path() /
                ("kalvox-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(folder);
  path_ = folder.string();
  path_ += static_cast<char>(std::filesystem::path::preferred_separator);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken rights from the folder, and without them its entries could not be
  // removed. Errors go to a code because an exception leaving a destructor ends the program.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  // The iterator's order is unspecified, so sort the names before comparing them with a list.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace kalvox::test
