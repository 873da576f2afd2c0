#include "ProcessProgram.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "Text.h"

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

std::string linkTarget(const std::string& link) {
  char target[PATH_MAX];
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "";
}

// The program the process's executable link names, or empty.
std::string executablePath(const std::string& folder) {
  std::string program = linkTarget(folder + "exe");
  // A program deleted while it runs reads "name (deleted)".
  if (program.ends_with(" (deleted)")) program.resize(program.size() - 10);
  return program;
}

std::string executableName(const std::string& folder) { return fileNamePart(executablePath(folder)); }

// The assembly's path, made whole from the process's working folder when written relative to it.
std::string monoAssemblyPath(const std::string& folder) {
  const std::filesystem::path assembly = monoAssembly(commandLine(folder));
  if (assembly.empty() || assembly.is_absolute()) return assembly.lexically_normal().string();
  const std::string workingFolder = linkTarget(folder + "cwd");
  if (workingFolder.empty()) return {};
  return (std::filesystem::path(workingFolder) / assembly).lexically_normal().string();
}

// The home folder of the user the process runs as.
std::string homeOfOwner(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return {};
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(info.st_uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  return found->pw_dir;
}

// The Wine prefix the process runs in: its WINEPREFIX, else ~/.wine of its user.
std::string winePrefix(const std::string& folder) {
  const std::string environment = readFile(folder + "environ");
  constexpr std::string_view kKey = "WINEPREFIX=";
  for (std::size_t start = 0; start < environment.size();) {
    const auto end = std::min(environment.find('\0', start), environment.size());
    const std::string_view entry = std::string_view(environment).substr(start, end - start);
    if (entry.starts_with(kKey) && entry.size() > kKey.size()) return std::string(entry.substr(kKey.size()));
    start = end + 1;
  }
  const std::string home = homeOfOwner(folder);
  return home.empty() ? "" : home + "/.wine";
}

// The folder's entry of that name, as the disk writes it: Wine, as Windows, finds a file
// whatever the case of its name, so "C:\spiele\classicuo" may name drive_c/Spiele/ClassicUO.
std::filesystem::path entryIgnoringCase(const std::filesystem::path& folder, const std::string& name) {
  std::error_code error;
  const std::filesystem::path exact = folder / name;
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) return exact;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (equalIgnoringAsciiCase(it->path().filename().string(), name)) return it->path();
  }
  return exact;
}

// A Windows path below a drive's folder, each of its parts found as Wine finds it.
std::filesystem::path onDiskIgnoringCase(const std::string& drive, std::string_view windowsPath) {
  std::filesystem::path path = drive;
  while (!windowsPath.empty()) {
    const auto cut = std::min(windowsPath.find_first_of("\\/"), windowsPath.size());
    const std::string part(windowsPath.substr(0, cut));
    if (!part.empty()) path = part == "." || part == ".." ? path / part : entryIgnoringCase(path, part);
    windowsPath.remove_prefix(std::min(cut + 1, windowsPath.size()));
  }
  return path;
}

// The Windows program's path ("C:\Spiele\ClassicUO\ClassicUO.exe", first on the command line)
// on this system: its drive is a link in the prefix's dosdevices folder.
std::string wineProgramPath(const std::string& folder) {
  const std::vector<std::string> arguments = commandLine(folder);
  if (arguments.empty()) return {};
  const std::string& windowsPath = arguments[0];
  const bool hasDrive = windowsPath.size() > 3 && std::isalpha(static_cast<unsigned char>(windowsPath[0])) &&
                        windowsPath[1] == ':' && (windowsPath[2] == '\\' || windowsPath[2] == '/');
  const std::string prefix = winePrefix(folder);
  if (!hasDrive || prefix.empty()) return {};
  const std::string drive = prefix + "/dosdevices/" +
                            static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0]))) + ":";
  std::error_code error;
  if (!std::filesystem::exists(drive, error)) return {};
  const auto path = std::filesystem::weakly_canonical(onDiskIgnoringCase(drive, windowsPath.substr(3)), error);
  return error ? "" : path.string();
}

std::string processFolder(long processId, const std::string& procRoot) {
  return procRoot + "/" + std::to_string(processId) + "/";
}

}  // namespace

std::string processProgramPath(long processId, const std::string& procRoot) {
  if (processId <= 0) return {};
  const std::string folder = processFolder(processId, procRoot);
  const std::string executable = executablePath(folder);
  const std::string name = fileNamePart(executable);
  if (isWineLoader(name)) return wineProgramPath(folder);
  if (isMono(name)) {
    const std::string assembly = monoAssemblyPath(folder);
    return assembly.empty() ? executable : assembly;
  }
  return executable;
}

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
