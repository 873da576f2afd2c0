#pragma once
// The few file-system operations the stored data needs, one implementation per platform.
// Paths and texts are bytes in the system's code page (UTF-8 file names on Linux).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvox::fs {

// The path made absolute against the current folder; an absolute path comes back unchanged.
std::string absolutePath(const std::string& path);

// An existing file; a folder of that name does not count.
bool isFile(const std::string& path);
bool isFolder(const std::string& path);

// When a file was last written and how long it is, to tell cheaply whether it changed.
struct FileStamp {
  std::int64_t modified = 0;  // in the platform's own unit
  std::uint64_t size = 0;
  bool operator==(const FileStamp&) const = default;
};
// Nothing when there is no such file.
std::optional<FileStamp> fileStamp(const std::string& path);

// The names in a folder, "." and ".." left out, in no particular order; none when it cannot be
// read.
std::vector<std::string> folderEntries(const std::string& folder);

// Creates the last folder of the path only; false when it could not.
bool createFolder(const std::string& path);
// Creates the folder and any missing parents; false when it could not.
bool createFolderTree(const std::string& path);

// The system's description of an error code, as the error texts quote it.
std::string systemErrorText(int code);

struct FileContent {
  std::shared_ptr<char[]> bytes;
  std::size_t size = 0;
  int error = 0;  // 0, or the system's error code when the file could not be read
};

// Reads a whole file in one piece. While it is read, others may read it but not write it
// (where the platform can say so).
FileContent readWholeFile(const std::string& path);

// A small file another program keeps (a game client's settings), read whole or not at all.
struct SmallFile {
  enum class Problem {
    None,
    Unreadable,  // error holds the system's code
    NotAFile,    // a pipe, a device or a folder: never read, so nothing waits on it
    TooLarge,    // more than the limit: no settings file is that long
  };
  std::string bytes{};
  Problem problem = Problem::None;
  int error = 0;
};

// Reads a regular file of at most limit bytes, opened without waiting and shared with every
// other reader and writer.
SmallFile readSmallFile(const std::string& path, std::size_t limit);

enum class SaveFailure { None, Create, Write };
struct SaveResult {
  SaveFailure failure = SaveFailure::None;
  int error = 0;
  // Where a failed save left the file's new or old content under another name, because the
  // file's own name could not be given either: empty where it left none. Later saves keep them.
  std::string newCopy{};
  std::string oldCopy{};
};

// Writes one piece of the new content; false when it could not be written.
using ContentWriter = std::function<bool(std::string_view piece)>;
// Produces the new content by handing its pieces to the writer, in order; false when a piece
// could not be written.
using ContentSource = std::function<bool(const ContentWriter& write)>;

// Makes the source's content the file's whole new content. The new content goes to a temporary
// file in the same folder, is flushed to disk and then renamed over the target, so a failure, a
// crash or a kill at any moment leaves the old file or the new one whole. The target keeps its
// permissions; a symbolic link is written through to the file it names.
SaveResult replaceFileContent(const std::string& path, const ContentSource& source);

inline SaveResult replaceFileContent(const std::string& path, std::string_view content) {
  return replaceFileContent(path, [content](const ContentWriter& write) { return write(content); });
}

}  // namespace kalvox::fs
