#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ErrorTexts.h"
#include "FileSystem.h"
#include "SaveCalls.h"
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

// A save writes its new content to ".NAME.kalvox-XXXXXX.tmp" beside the target and holds an
// exclusive lock on that file until it is renamed or removed. A process killed in the middle leaves
// its temporary behind, unlocked (the system drops a dead process's locks); a running save's
// temporary is always locked. The mark and the fixed ending keep the clean-up off the user's own
// files (".NAME.kalvox-backup") and other programs' temporaries (rsync's ".NAME.AbC123").
// Temporaries of the earlier shape, without the ending, are left alone: their names cannot be told
// from such a file, and here a temporary never holds the only copy (the rename replaces the file in
// one step), so one left behind costs only its space.
constexpr std::string_view kTempMark = ".kalvox-";
constexpr std::string_view kTempRandom = "XXXXXX";
constexpr std::string_view kTempEnding = ".tmp";

// The start of the target's temporaries' names: ".", the target's name and the mark. Where the
// whole name would be longer than the folder allows, the target's name is cut short, before a
// character, so that long names can be saved too; such a cut name may be another long name's as
// well, whose killed saves' temporaries are abandoned just the same.
std::string temporaryPrefix(const std::string& folder, std::string_view name) {
  long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;
  const std::size_t fixed = 1 + kTempMark.size() + kTempRandom.size() + kTempEnding.size();
  std::size_t keep = name.size();
  if (fixed + keep > static_cast<std::size_t>(longest)) {
    keep = static_cast<std::size_t>(longest) > fixed ? static_cast<std::size_t>(longest) - fixed : 0;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;  // inside a UTF-8 character
  }
  return "." + std::string(name.substr(0, keep)) + std::string(kTempMark);
}

bool isTemporary(std::string_view entry, std::string_view prefix) {
  if (entry.size() != prefix.size() + kTempRandom.size() + kTempEnding.size() || !entry.starts_with(prefix) ||
      !entry.ends_with(kTempEnding)) {
    return false;
  }
  for (char c : entry.substr(prefix.size(), kTempRandom.size())) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Where the file system cannot lock at all (NFS without a lock service), saves go on unlocked:
// no other save can lock their temporaries either, so none takes them for abandoned.
bool lockingUnavailable(int error) { return error == ENOLCK || error == EOPNOTSUPP; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the temporaries that killed saves of this target left behind: those nobody holds
// locked. Temporaries of saves running in other processes are locked and stay.
void removeAbandonedTemporaries(const std::string& folder, std::string_view prefix, const std::string& ownTemporary) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (!isTemporary(entry->d_name, prefix)) continue;
    const std::string path = folder + "/" + entry->d_name;
    if (path == ownTemporary) continue;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {}, named {};
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && saveCalls().lockFile(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && sameFile(opened, named)) {
      unlink(path.c_str());
    }
    close(fd);
  }
  closedir(dir);
}

bool lockExclusively(int fd) {
  while (saveCalls().lockFile(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Creates and locks a fresh temporary for the target. Between creating and locking it, another
// save may take it for abandoned and remove it; then a new one is made. A temporary whose lock
// fails is removed again, and the lock's error is the save's.
int createLockedTemporary(const std::string& folder, std::string_view prefix, std::string& tempPath) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = folder + "/" + std::string(prefix) + std::string(kTempRandom) + std::string(kTempEnding);
    const int fd = mkostemps(tempPath.data(), static_cast<int>(kTempEnding.size()), O_CLOEXEC);
    if (fd < 0) return -1;
    if (!lockExclusively(fd) && !lockingUnavailable(errno)) {
      const int error = errno;
      unlink(tempPath.c_str());
      close(fd);
      errno = error;
      return -1;
    }
    struct stat opened {}, named {};
    if (fstat(fd, &opened) == 0 && stat(tempPath.c_str(), &named) == 0 && sameFile(opened, named)) return fd;
    close(fd);  // removed by another save meanwhile
  }
  errno = EEXIST;
  return -1;
}

// Why the existing file may not be written, or 0. The rename would replace a file the user made
// read-only, which Windows refuses: so is it here. The permission bits are read themselves, as
// they stop no write of root's.
int writeRefusal(const std::string& target, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return EACCES;
  return access(target.c_str(), W_OK) == 0 ? 0 : errno;
}

mode_t defaultFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

SaveCalls& saveCalls() {
  static SaveCalls calls;
  return calls;
}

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

std::optional<FileStamp> fileStamp(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return FileStamp{static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                   static_cast<std::uint64_t>(st.st_size)};
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(dir);
  return names;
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

SmallFile readSmallFile(const std::string& path, std::size_t limit) {
  SmallFile result;
  // Without O_NONBLOCK, opening a pipe would wait for a writer that may never come.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.problem = SmallFile::Problem::Unreadable;
    result.error = errno;
    return result;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    result.problem = SmallFile::Problem::Unreadable;
    result.error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    result.problem = SmallFile::Problem::NotAFile;
  } else if (static_cast<std::uint64_t>(st.st_size) > limit) {
    result.problem = SmallFile::Problem::TooLarge;
  }
  // A file growing while it is read is cut at the limit's next byte, which tells it was too long.
  result.bytes.resize(limit + 1);
  std::size_t size = 0;
  while (result.problem == SmallFile::Problem::None && size < result.bytes.size()) {
    const ssize_t n = read(fd, result.bytes.data() + size, result.bytes.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.problem = SmallFile::Problem::Unreadable;
      result.error = errno;
    }
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
  }
  close(fd);
  if (result.problem == SmallFile::Problem::None && size > limit) result.problem = SmallFile::Problem::TooLarge;
  result.bytes.resize(result.problem == SmallFile::Problem::None ? size : 0);
  return result;
}

SaveResult replaceFileContent(const std::string& path, const ContentSource& source) {
  const std::string target = resolveLinks(path);
  if (isFolder(target)) return {SaveFailure::Create, EISDIR};

  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists) {
    if (const int refusal = writeRefusal(target, old)) return {SaveFailure::Create, refusal};
  }

  const auto slash = target.find_last_of('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string folder = folderOf(target);
  const std::string prefix = temporaryPrefix(folder, name);
  std::string tempPath;
  const int fd = createLockedTemporary(folder, prefix, tempPath);
  if (fd < 0) return {SaveFailure::Create, errno};
  removeAbandonedTemporaries(folder, prefix, tempPath);

  auto fail = [&](SaveFailure failure) {
    const int error = errno;
    unlink(tempPath.c_str());
    close(fd);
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
  if (!source([fd](std::string_view piece) { return writeAll(fd, piece); })) return fail(SaveFailure::Write);
  if (fsync(fd) != 0) return fail(SaveFailure::Write);
  // Renamed while still locked, so no other save takes it for abandoned in between.
  if (rename(tempPath.c_str(), target.c_str()) != 0) return fail(SaveFailure::Create);
  close(fd);  // after a successful fsync nothing is left to report
  // Make the rename itself durable.
  const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  return {};
}

}  // namespace kalvox::fs
