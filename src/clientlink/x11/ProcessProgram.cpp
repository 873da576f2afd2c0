#include "ProcessProgram.h"

#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string_view>

namespace kalvox::x11 {
namespace {

std::string fileNamePart(std::string_view path) {
  const auto separator = path.find_last_of("/\\");
  return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Wine runs every Windows program in one of its own loaders.
bool isWineLoader(std::string_view name) {
  return name == "wine" || name == "wine64" || name == "wine-preloader" || name == "wine64-preloader";
}

// The file name of the program the process's executable link names, or empty.
std::string executableName(const std::string& folder) {
  char target[PATH_MAX];
  const ssize_t length = readlink((folder + "exe").c_str(), target, sizeof target);
  std::string program = length > 0 ? fileNamePart(std::string_view(target, static_cast<std::size_t>(length))) : "";
  // A program deleted while it runs reads "name (deleted)".
  if (program.ends_with(" (deleted)")) program.resize(program.size() - 10);
  return program;
}

std::string processFolder(long processId, const std::string& procRoot) {
  return procRoot + "/" + std::to_string(processId) + "/";
}

}  // namespace

bool runsUnderWine(long processId, const std::string& procRoot) {
  return processId > 0 && isWineLoader(executableName(processFolder(processId, procRoot)));
}

std::string processProgram(long processId, const std::string& procRoot) {
  if (processId <= 0) return {};
  const std::string folder = processFolder(processId, procRoot);
  const std::string program = executableName(folder);
  if (!program.empty() && !isWineLoader(program)) return program;
  // Wine puts the Windows program's path first on the command line; another process whose
  // program cannot be read (another user's) still tells its command line.
  const std::string commandLine = readFile(folder + "cmdline");
  return fileNamePart(commandLine.substr(0, commandLine.find('\0')));
}

}  // namespace kalvox::x11
