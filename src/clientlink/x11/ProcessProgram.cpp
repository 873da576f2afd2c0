#include "ProcessProgram.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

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

// mono runs a .NET program (ClassicUO.exe) as its own process.
bool isMono(std::string_view name) { return name == "mono" || name == "mono-sgen" || name == "mono-boehm"; }

// The command line's arguments, the program first.
std::vector<std::string> commandLine(const std::string& folder) {
  const std::string bytes = readFile(folder + "cmdline");
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start < bytes.size();) {
    const auto end = std::min(bytes.find('\0', start), bytes.size());
    arguments.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

// The assembly "mono [options] path/ClassicUO.exe args" runs, as written there; empty without
// one. Of mono's options only --config takes its value as the next argument.
std::string monoAssembly(const std::vector<std::string>& arguments) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--config") {
      ++i;
    } else if (!arguments[i].starts_with('-')) {
      return arguments[i];
    }
  }
  return {};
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
  std::string program = executableName(folder);
  if (!program.empty() && !isWineLoader(program) && !isMono(program)) return program;
  // Wine puts the Windows program's path first on the command line; another process whose
  // program cannot be read (another user's) still tells its command line.
  const std::vector<std::string> arguments = commandLine(folder);
  if (program.empty() && !arguments.empty()) program = fileNamePart(arguments[0]);
  if (isWineLoader(program)) return arguments.empty() ? "" : fileNamePart(arguments[0]);
  if (!isMono(program)) return program;
  const std::string assembly = monoAssembly(arguments);
  return assembly.empty() ? program : fileNamePart(assembly);
}

}  // namespace kalvox::x11
