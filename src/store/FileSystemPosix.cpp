#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ErrorTexts.h"
#include "FileSystem.h"
#include "Win1252.h"

namespace kalvox::fs {
namespace {

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a save really writes: the target of a symbolic link (followed through a chain of
// links), else the path itself.
std::string resolveLinks(const std::string& path) {
  std::string current = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    const ssize_t n = readlink(current.c_str(), target.data(), target.size() - 1);
    if (n <= 0) return current;
    std::string next(target.data(), static_cast<std::size_t>(n));
    current = next.front() == '/' ? next : folderOf(current) + "/" + next;
  }
  return current;
}

bool writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

mode_t defaultFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string absolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::vector<char> buffer(PATH_MAX);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return path;
    buffer.resize(buffer.size() * 2);
  }
  std::string folder(buffer.data());
  if (folder.back() != '/') folder += '/';
  return folder + path;
}

bool isFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool createFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool createFolderTree(const std::string& path) {
  if (path.empty() || isFolder(path)) return !path.empty();
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const std::string parent = folderOf(trimmed);
  if (parent != trimmed && !isFolder(parent) && !createFolderTree(parent)) return false;
  return mkdir(trimmed.c_str(), 0777) == 0 || (errno == EEXIST && isFolder(trimmed));
}

std::string systemErrorText(int code) {
  // The interface is German whatever the system's language, so the errors a user can meet
  // with files have German descriptions; anything rarer keeps the system's own wording.
  const char* german = nullptr;
  switch (code) {
    case ENOENT: german = "Die Datei oder der Ordner existiert nicht"; break;
    case EACCES:
    case EPERM: german = "Zugriff verweigert"; break;
    case EISDIR: german = "Der Pfad ist ein Ordner"; break;
    case ENOTDIR: german = "Ein Teil des Pfades ist kein Ordner"; break;
    case ENOSPC: german = "Auf dem Datenträger ist nicht genug Speicherplatz vorhanden"; break;
    case EDQUOT: german = "Das Speicherkontingent ist erschöpft"; break;
    case EROFS: german = "Das Dateisystem ist schreibgeschützt"; break;
    case ENAMETOOLONG: german = "Der Dateiname ist zu lang"; break;
    case ELOOP: german = "Zu viele symbolische Verknüpfungen"; break;
    case EMFILE:
    case ENFILE: german = "Zu viele geöffnete Dateien"; break;
    case EIO: german = "Ein-/Ausgabefehler"; break;
    case EFBIG: german = "Die Datei ist zu groß"; break;
    case EBUSY:
    case ETXTBSY: german = "Die Datei wird von einem anderen Prozess verwendet"; break;
    default: break;
  }
  if (german != nullptr) return trimSystemText(cp1252(german));
  const std::string text = std::strerror(code);
  return trimSystemText(utf8ToWin1252(text).value_or(text));
}

FileContent readWholeFile(const std::string& path) {
  FileContent result;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    result.error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    close(fd);
    return result;
  }
  // One read of the announced size; a file that grows meanwhile is read to its real end.
  std::size_t capacity = static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 1;
  auto bytes = std::make_shared_for_overwrite<char[]>(capacity);
  std::size_t size = 0;
  for (;;) {
    if (size == capacity) {
      const std::size_t grown = capacity * 2;
      auto larger = std::make_shared_for_overwrite<char[]>(grown);
      std::memcpy(larger.get(), bytes.get(), size);
      bytes = std::move(larger);
      capacity = grown;
    }
    const ssize_t n = read(fd, bytes.get() + size, capacity - size);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = errno;
      close(fd);
      return result;
    }
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  close(fd);
  result.bytes = std::move(bytes);
  result.size = size;
  return result;
}

SaveResult replaceFileContent(const std::string& path, std::string_view content) {
  const std::string target = resolveLinks(path);
  if (isFolder(target)) return {SaveFailure::Create, EISDIR};

  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;

  const auto slash = target.find_last_of('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string tempPath = folderOf(target) + "/." + name + ".XXXXXX";
  const int fd = mkostemp(tempPath.data(), O_CLOEXEC);
  if (fd < 0) return {SaveFailure::Create, errno};

  auto fail = [&](SaveFailure failure) {
    const int error = errno;
    close(fd);
    unlink(tempPath.c_str());
    return SaveResult{failure, error};
  };

  if (exists) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Only the owner's group may differ; the content matters more than who owns it.
    }
    fchmod(fd, old.st_mode & 07777);
  } else {
    fchmod(fd, defaultFileMode());
  }
  if (!writeAll(fd, content)) return fail(SaveFailure::Write);
  if (fsync(fd) != 0) return fail(SaveFailure::Write);
  if (close(fd) != 0) {
    const int error = errno;
    unlink(tempPath.c_str());
    return {SaveFailure::Write, error};
  }
  if (rename(tempPath.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(tempPath.c_str());
    return {SaveFailure::Create, error};
  }
  // Make the rename itself durable.
  const int folder = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return {};
}

}  // namespace kalvox::fs
