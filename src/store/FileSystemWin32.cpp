#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "ErrorTexts.h"
#include "FileSystem.h"
#include "SaveCalls.h"

namespace kalvox::fs {
namespace {

std::string folderOf(const std::string& path) {
  const auto cut = path.find_last_of("\\/:");
  if (cut == std::string::npos) return ".";
  return path.substr(0, cut + (path[cut] == ':' ? 1 : 0));
}

DWORD attributesOf(const std::string& path) { return GetFileAttributesA(path.c_str()); }

bool writeAll(HANDLE file, std::string_view content) {
  while (!content.empty()) {
    const DWORD chunk = content.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(content.size());
    DWORD written = 0;
    if (!WriteFile(file, content.data(), chunk, &written, nullptr) || written == 0) return false;
    content.remove_prefix(written);
  }
  return true;
}

// Another program (a virus scanner, a backup tool) may hold the file for a moment.
bool isTransient(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

// A save writes its new content to "NAME.~PID-TICK.tmp" beside the target, opened unshared, and
// while ReplaceFile works the old file may stand as "NAME.~PID-TICK.bak". A process killed in the
// middle leaves its temporary behind; the temporaries of processes that no longer run are
// abandoned. (One still open by a running save could not be deleted anyway.) A save that failed
// halfway may leave the old or the new content under these names, and names them in its message:
// a backup is never removed, and neither is a temporary beside the backup of the same save.
constexpr std::string_view kTempMark = ".~";
constexpr std::string_view kTempExtension = ".tmp";
constexpr std::string_view kBackupExtension = ".bak";

bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process number in a temporary's name when it is one of the target's, else 0.
DWORD processOfTemporary(std::string_view entry, std::string_view name) {
  const std::size_t prefix = name.size() + kTempMark.size();
  if (entry.size() <= prefix + kTempExtension.size() ||
      _strnicmp(entry.data(), name.data(), name.size()) != 0 || entry.substr(name.size(), kTempMark.size()) != kTempMark ||
      _stricmp(std::string(entry.substr(entry.size() - kTempExtension.size())).c_str(), kTempExtension.data()) != 0) {
    return 0;
  }
  const std::string_view numbers = entry.substr(prefix, entry.size() - prefix - kTempExtension.size());
  const std::size_t dash = numbers.find('-');
  if (dash == std::string_view::npos || !allDigits(numbers.substr(0, dash)) || !allDigits(numbers.substr(dash + 1)) ||
      dash > 10) {
    return 0;
  }
  return static_cast<DWORD>(std::strtoul(std::string(numbers.substr(0, dash)).c_str(), nullptr, 10));
}

bool processRuns(DWORD id) {
  if (id == GetCurrentProcessId()) return true;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;  // another user's, running
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

void removeAbandonedTemporaries(const std::string& path) {
  const auto cut = path.find_last_of("\\/:");
  const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((path + std::string(kTempMark) + "*" + std::string(kTempExtension)).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const DWORD owner = processOfTemporary(found.cFileName, name);
    const std::string temporary = folder + found.cFileName;
    const std::string backup = temporary.substr(0, temporary.size() - kTempExtension.size()) + std::string(kBackupExtension);
    if (owner != 0 && !processRuns(owner) && !isFile(backup)) DeleteFileA(temporary.c_str());
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// Moves the finished temporary to the target's name, waiting out another program's brief hold;
// 0, or the error that stopped it.
DWORD moveIntoPlace(const std::string& tempPath, const std::string& path) {
  DWORD error = 0;
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (saveCalls().moveFile(tempPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return 0;
    }
    error = GetLastError();
    if (!isTransient(error)) break;
    Sleep(50);
  }
  return error;
}

// Puts the finished temporary in the target's place; 0, or the error that stopped it.
// ReplaceFile keeps the target's attributes and permissions. It keeps the old file under the
// backup's name while it works, so when it stops halfway both files have names: after
// ERROR_UNABLE_TO_MOVE_REPLACEMENT each still has its own, after ERROR_UNABLE_TO_MOVE_REPLACEMENT_2
// the old file stands under the backup's. Then the temporary is moved to the target's name, so the
// file is there, with its new content.
DWORD putInPlace(const std::string& tempPath, const std::string& backupPath, const std::string& path) {
  if (!isFile(path)) return moveIntoPlace(tempPath, path);
  DWORD error = 0;
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (saveCalls().replaceFile(path.c_str(), tempPath.c_str(), backupPath.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                                nullptr, nullptr)) {
      return 0;
    }
    error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 || !isFile(path)) {
      return moveIntoPlace(tempPath, path);
    }
    if (!isTransient(error)) break;
    Sleep(50);
  }
  return error;
}

// After a failed save: puts the old file back under its name where that is empty, and removes the
// temporary where the file stands whole under its name (or there was none). Whatever content is
// left under another name is named in the result and kept from later saves' clean-up: the old
// file's backup never goes, nor a temporary beside it; a new content that is the one copy left
// without such a backup is copied to the backup's name.
SaveResult keepWhatIsLeft(DWORD error, bool existed, const std::string& tempPath, const std::string& backupPath,
                          const std::string& path) {
  SaveResult result{SaveFailure::Create, static_cast<int>(error)};
  if (!isFile(path) && isFile(backupPath)) moveIntoPlace(backupPath, path);
  if (isFile(path) || !existed) {
    DeleteFileA(tempPath.c_str());
    if (isFile(backupPath)) result.oldCopy = backupPath;
    return result;
  }
  if (isFile(backupPath)) {
    result.oldCopy = backupPath;
    result.newCopy = tempPath;
  } else if (CopyFileA(tempPath.c_str(), backupPath.c_str(), TRUE)) {
    DeleteFileA(tempPath.c_str());
    result.newCopy = backupPath;
  } else {
    result.newCopy = tempPath;  // kept from the clean-up only while Kalvox runs
  }
  return result;
}

}  // namespace

SaveCalls& saveCalls() {
  static SaveCalls calls;
  return calls;
}

std::string absolutePath(const std::string& path) {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (n == 0) return path;
    if (n < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(n + 1);
  }
}

bool isFile(const std::string& path) {
  const DWORD attributes = attributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool isFolder(const std::string& path) {
  const DWORD attributes = attributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<FileStamp> fileStamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  const auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
  return FileStamp{static_cast<std::int64_t>(join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime)),
                   join(data.nFileSizeHigh, data.nFileSizeLow)};
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  const bool separated = !folder.empty() && std::string_view("\\/:").find(folder.back()) != std::string_view::npos;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((folder + (separated ? "*" : "\\*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string_view name = found.cFileName;
    if (name != "." && name != "..") names.emplace_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

bool createFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

bool createFolderTree(const std::string& path) {
  if (path.empty()) return false;
  if (isFolder(path)) return true;
  std::string trimmed = path;
  while (trimmed.size() > 3 && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.pop_back();
  const std::string parent = folderOf(trimmed);
  if (parent != trimmed && !isFolder(parent) && !createFolderTree(parent)) return false;
  return createFolder(trimmed) || isFolder(trimmed);
}

std::string systemErrorText(int code) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result = n > 0 && text != nullptr ? std::string(text, n) : "Systemfehler " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  return trimSystemText(result);
}

FileContent readWholeFile(const std::string& path) {
  FileContent result;
  // Others may read the file while it is read, but not write it.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    result.error = static_cast<int>(GetLastError());
    return result;
  }
  LARGE_INTEGER announced{};
  GetFileSizeEx(file, &announced);
  std::size_t capacity = static_cast<std::size_t>(announced.QuadPart) + 1;
  auto bytes = std::make_shared_for_overwrite<char[]>(capacity);
  std::size_t size = 0;
  for (;;) {
    if (size == capacity) {
      auto larger = std::make_shared_for_overwrite<char[]>(capacity * 2);
      std::memcpy(larger.get(), bytes.get(), size);
      bytes = std::move(larger);
      capacity *= 2;
    }
    const std::size_t want = capacity - size;
    DWORD got = 0;
    if (!ReadFile(file, bytes.get() + size, want > 0x40000000 ? 0x40000000 : static_cast<DWORD>(want), &got, nullptr)) {
      result.error = static_cast<int>(GetLastError());
      CloseHandle(file);
      return result;
    }
    if (got == 0) break;
    size += got;
  }
  CloseHandle(file);
  result.bytes = std::move(bytes);
  result.size = size;
  return result;
}

SmallFile readSmallFile(const std::string& path, std::size_t limit) {
  SmallFile result;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    result.problem = SmallFile::Problem::Unreadable;
    result.error = static_cast<int>(GetLastError());
    return result;
  }
  LARGE_INTEGER announced{};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    result.problem = SmallFile::Problem::NotAFile;
  } else if (!GetFileSizeEx(file, &announced) || static_cast<std::uint64_t>(announced.QuadPart) > limit) {
    result.problem = SmallFile::Problem::TooLarge;
  }
  result.bytes.resize(limit + 1);
  std::size_t size = 0;
  while (result.problem == SmallFile::Problem::None && size < result.bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(file, result.bytes.data() + size, static_cast<DWORD>(result.bytes.size() - size), &got, nullptr)) {
      result.problem = SmallFile::Problem::Unreadable;
      result.error = static_cast<int>(GetLastError());
    }
    if (got == 0) break;
    size += got;
  }
  CloseHandle(file);
  if (result.problem == SmallFile::Problem::None && size > limit) result.problem = SmallFile::Problem::TooLarge;
  result.bytes.resize(result.problem == SmallFile::Problem::None ? size : 0);
  return result;
}

SaveResult replaceFileContent(const std::string& path, const ContentSource& source) {
  // A folder, or a file the user made read-only, is not replaced.
  const DWORD attributes = attributesOf(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
    return {SaveFailure::Create, ERROR_ACCESS_DENIED};
  }

  std::string stem;  // the temporary's and the backup's name, without their endings
  HANDLE file = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    stem = path + std::string(kTempMark) + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(GetTickCount() + attempt);
    if (isFile(stem + std::string(kBackupExtension))) {  // a failed save's copy, which ReplaceFile would overwrite
      SetLastError(ERROR_FILE_EXISTS);
      continue;
    }
    file = CreateFileA((stem + std::string(kTempExtension)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) return {SaveFailure::Create, static_cast<int>(GetLastError())};
  const std::string tempPath = stem + std::string(kTempExtension);
  const std::string backupPath = stem + std::string(kBackupExtension);

  if (!source([file](std::string_view piece) { return writeAll(file, piece); }) || !FlushFileBuffers(file)) {
    const int error = static_cast<int>(GetLastError());
    CloseHandle(file);
    DeleteFileA(tempPath.c_str());
    return {SaveFailure::Write, error};
  }
  CloseHandle(file);

  const bool existed = isFile(path);
  const DWORD error = putInPlace(tempPath, backupPath, path);
  if (error != 0) return keepWhatIsLeft(error, existed, tempPath, backupPath, path);
  DeleteFileA(backupPath.c_str());  // the old file, where ReplaceFile kept it
  // Only now that the file stands whole under its name: a temporary a killed save left behind is
  // never the one copy of it.
  removeAbandonedTemporaries(path);
  return {};
}

}  // namespace kalvox::fs
