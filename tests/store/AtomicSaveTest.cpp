// A save replaces the whole file or nothing: the tests fail saves on purpose and check that the
// old content survives byte for byte and that no temporary file is left behind. (A disk that
// fills up during the save is a case of the bad-input tests, through the editor's save.)

#include <gtest/gtest.h>

#include <algorithm>

#include "FileSystem.h"
#include "KalvoxError.h"
#include "LineFile.h"
#include "SaveCalls.h"
#include "TempDir.h"
#include "Win1252.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kalvox {
namespace {

using test::folderEntries;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

TEST(AtomicSave, SaveOverAFolderIsACreateErrorAndChangesNothing) {
  TempDir dir;
  mkdir(dir.file("a.mpd").c_str(), 0755);
  writeBytes(dir.file("a.mpd/inside"), "x");
  try {
    SaveLines(dir.file("a.mpd"), LineList{"x"});
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Datei \"" + dir.file("a.mpd") + "\" kann nicht erstellt werden. ", 0), 0u)
        << e.what();
  }
  EXPECT_EQ(readBytes(dir.file("a.mpd/inside")), "x");
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"a.mpd"});
}

TEST(AtomicSave, KeepsPermissionsAndLeavesOnlyTheFile) {
  TempDir dir;
  const std::string path = dir.file("a.mpd");
  writeBytes(path, "alt\r\n");
  chmod(path.c_str(), 0640);
  SaveLines(path, LineList{"neu"});
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(readBytes(path), "neu\r\n");
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"a.mpd"});
}

TEST(AtomicSave, NewFileGetsTheUsualPermissions) {
  TempDir dir;
  const mode_t mask = umask(022);
  SaveLines(dir.file("neu.mpd"), LineList{"x"});
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat(dir.file("neu.mpd").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(AtomicSave, WritesThroughASymbolicLink) {
  TempDir dir;
  mkdir(dir.file("echt").c_str(), 0755);
  writeBytes(dir.file("echt/a.mpd"), "alt\r\n");
  ASSERT_EQ(symlink("echt/a.mpd", dir.file("link.mpd").c_str()), 0);
  SaveLines(dir.file("link.mpd"), LineList{"neu"});
  struct stat st {};
  ASSERT_EQ(lstat(dir.file("link.mpd").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(readBytes(dir.file("echt/a.mpd")), "neu\r\n");
}

// The name of the temporary a save of the file writes: caught while the save writes it, the save
// then failed on purpose, so nothing is left.
std::string temporaryNameOf(const TempDir& dir, const std::string& name) {
  const auto before = folderEntries(dir.path());
  std::string temporary;
  fs::replaceFileContent(dir.file(name), [&](const fs::ContentWriter&) {
    for (const auto& entry : folderEntries(dir.path())) {
      if (std::find(before.begin(), before.end(), entry) == before.end()) temporary = entry;
    }
    return false;
  });
  EXPECT_FALSE(temporary.empty());
  EXPECT_EQ(folderEntries(dir.path()), before);
  return temporary;
}

// A killed save leaves its temporary behind, unlocked; the next save of that file removes those,
// and no other file: not the user's own, not another program's temporaries, not one a running save
// holds locked.
TEST(AtomicSave, RemovesOnlyTheTemporariesOfKilledSaves) {
  TempDir dir;
  const std::string killed = temporaryNameOf(dir, "a.mpd");
  const std::string running = temporaryNameOf(dir, "a.mpd");
  writeBytes(dir.file(killed), "halb");
  const std::vector<std::string> kept = {
      ".a.mpd.backup",             // made by hand
      ".a.mpd.kalvox-backup",      // made by hand too
      ".a.mpd.Ab12Cd",             // rsync's temporary
      ".a.mpd.kalvox-Ab12Cd",      // a temporary of a former version: no different from the one above
      running + "~",               // not a temporary of a save
      running.substr(1),           // nor this
      "." + running,               // nor this
      ".b" + running.substr(2),    // another file's
      running,                     // a save still running
  };
  for (const auto& name : kept) writeBytes(dir.file(name), "fremd");
  const int lock = open(dir.file(running).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  SaveLines(dir.file("a.mpd"), LineList{"neu"});
  close(lock);
  std::vector<std::string> expected = kept;
  expected.push_back("a.mpd");
  std::sort(expected.begin(), expected.end());
  auto entries = folderEntries(dir.path());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(readBytes(dir.file("a.mpd")), "neu\r\n");
}

// Any name the folder can hold can be saved, up to the longest: the temporary's name is shortened
// where the file's name leaves no room for the mark, and a killed save's temporary of such a name
// is removed all the same.
TEST(AtomicSave, SavesNamesOfEveryLength) {
  const std::string umlauts = [] {
    std::string text;
    for (int i = 0; i < 125; ++i) text += "\xC3\xA4";  // "ä" in UTF-8, two bytes
    return text;
  }();
  for (const std::string& name : {std::string(200, 'a'), std::string(236, 'a'), std::string(237, 'a'),
                                  std::string(241, 'a'), std::string(247, 'a'), std::string(248, 'b'),
                                  std::string(255, 'c'), umlauts + ".mpd", "x" + umlauts + ".mpd"}) {
    SCOPED_TRACE(name.size());
    TempDir dir;
    writeBytes(dir.file(name), "alt\r\n");
    const std::string temporary = temporaryNameOf(dir, name);
    if (temporary.empty()) continue;
    EXPECT_LE(temporary.size(), 255u);
    EXPECT_TRUE(utf8ToWin1252(temporary).has_value()) << "cut inside a character";
    writeBytes(dir.file(temporary), "halb");  // as a killed save leaves it
    SaveLines(dir.file(name), LineList{"neu"});
    EXPECT_EQ(readBytes(dir.file(name)), "neu\r\n");
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{name});
  }
}

// Makes every blocking lock fail with the given error while it lives.
class FailingLock {
 public:
  explicit FailingLock(int error) : saved_(fs::saveCalls()) {
    error_ = error;
    fs::saveCalls().lockFile = [](int fd, int operation) {
      if (operation & LOCK_NB) return flock(fd, operation);
      errno = error_;
      return -1;
    };
  }
  ~FailingLock() { fs::saveCalls() = saved_; }

 private:
  static inline int error_ = 0;
  fs::SaveCalls saved_;
};

TEST(AtomicSave, AFileSystemWithoutLocksStillSavesAndLeavesNothingBehind) {
  for (int error : {ENOLCK, EOPNOTSUPP}) {
    SCOPED_TRACE(error);
    TempDir dir;
    writeBytes(dir.file("a.mpd"), "alt\r\n");
    {
      FailingLock noLocks(error);
      SaveLines(dir.file("a.mpd"), LineList{"neu"});
    }
    EXPECT_EQ(readBytes(dir.file("a.mpd")), "neu\r\n");
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"a.mpd"});
  }
}

TEST(AtomicSave, AFailedLockIsReportedWithItsOwnReasonAndItsTemporaryRemoved) {
  TempDir dir;
  writeBytes(dir.file("a.mpd"), "alt\r\n");
  std::string error;
  {
    FailingLock broken(EIO);
    try {
      SaveLines(dir.file("a.mpd"), LineList{"neu"});
    } catch (const FileError& e) {
      error = e.what();
    }
  }
  EXPECT_EQ(error, "Datei \"" + dir.file("a.mpd") + "\" kann nicht erstellt werden. " + fs::systemErrorText(EIO));
  EXPECT_EQ(readBytes(dir.file("a.mpd")), "alt\r\n");
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"a.mpd"});
}

}  // namespace
}  // namespace kalvox
#endif

#ifdef _WIN32
#include <windows.h>

#include <map>
#include <string_view>

namespace kalvox {
namespace {

// A killed save leaves "NAME.~PID-TICK.tmp" behind; the next save of that file removes the ones
// whose process no longer runs, and nothing else.
TEST(AtomicSave, RemovesTheTemporariesOfSavesWhoseProcessEnded) {
  test::TempDir dir;
  const std::string own = std::to_string(GetCurrentProcessId());
  const std::vector<std::string> left = {
      "a.mpd.~4294967292-17.tmp",  // no such process
      "A.MPD.~4294967292-18.TMP",  // the same file, other case
  };
  const std::vector<std::string> kept = {
      "a.mpd.~" + own + "-19.tmp",  // a save still running (this process)
      "b.mpd.~4294967292-17.tmp",   // another file's
      "a.mpd.~x-17.tmp",            // not a temporary of a save
      "a.mpd.~4294967292-17.tmp.bak",
      "a.mpd.~4294967292-20.tmp",  // the copies a failed save left and named in its message
      "a.mpd.~4294967292-20.bak",
      "a.mpd.~4294967292-21.bak",
  };
  for (const auto& name : left) test::writeBytes(dir.file(name), "halb");
  for (const auto& name : kept) test::writeBytes(dir.file(name), "halb");
  SaveLines(dir.file("a.mpd"), LineList{"neu"});
  std::vector<std::string> expected = kept;
  expected.push_back("a.mpd");
  std::sort(expected.begin(), expected.end());
  auto entries = test::folderEntries(dir.path());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(test::readBytes(dir.file("a.mpd")), "neu\r\n");
}

// ReplaceFile can stop halfway. These stand-ins do what the system documents for its errors, and
// a save must end with the file under its name all the same.
class ReplaceStopsHalfway {
 public:
  ReplaceStopsHalfway(decltype(fs::SaveCalls::replaceFile) replace, decltype(fs::SaveCalls::moveFile) move)
      : saved_(fs::saveCalls()) {
    fs::saveCalls().replaceFile = replace;
    if (move != nullptr) fs::saveCalls().moveFile = move;
  }
  ~ReplaceStopsHalfway() { fs::saveCalls() = saved_; }

 private:
  fs::SaveCalls saved_;
};

// ERROR_UNABLE_TO_MOVE_REPLACEMENT as without a backup name: the old file is gone, the new one is
// left under its temporary name. (With a backup name the system keeps both names; the save must
// cope with a target gone all the same.)
BOOL WINAPI replaceRemovingTheTarget(LPCSTR replaced, LPCSTR, LPCSTR, DWORD, LPVOID, LPVOID) {
  DeleteFileA(replaced);
  SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
  return FALSE;
}

// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: the old file stands under another name.
BOOL WINAPI replaceMovingTheTargetAside(LPCSTR replaced, LPCSTR, LPCSTR, DWORD, LPVOID, LPVOID) {
  MoveFileA(replaced, (std::string(replaced) + ".alt").c_str());
  SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
  return FALSE;
}

// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 as documented: the old file stands under the backup name
// (under another name where none was given).
BOOL WINAPI replaceMovingTheTargetToTheBackup(LPCSTR replaced, LPCSTR, LPCSTR backup, DWORD, LPVOID, LPVOID) {
  MoveFileA(replaced, backup != nullptr ? backup : (std::string(replaced) + ".alt").c_str());
  SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
  return FALSE;
}

// ERROR_UNABLE_TO_MOVE_REPLACEMENT with a backup name: both files keep their names.
BOOL WINAPI replaceMovingNothing(LPCSTR, LPCSTR, LPCSTR, DWORD, LPVOID, LPVOID) {
  SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
  return FALSE;
}

// ERROR_UNABLE_TO_REMOVE_REPLACED: both files keep their names.
BOOL WINAPI replaceChangingNothing(LPCSTR, LPCSTR, LPCSTR, DWORD, LPVOID, LPVOID) {
  SetLastError(ERROR_UNABLE_TO_REMOVE_REPLACED);
  return FALSE;
}

BOOL WINAPI moveRefused(LPCSTR, LPCSTR, DWORD) {
  SetLastError(ERROR_WRITE_PROTECT);
  return FALSE;
}

// Another program holds the new content open (a virus scanner reading it): only that file stays
// where it is.
BOOL WINAPI moveRefusedForTheTemporary(LPCSTR from, LPCSTR to, DWORD flags) {
  const std::string_view source(from);
  if (source.size() > 4 && _stricmp(from + source.size() - 4, ".tmp") == 0) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  return MoveFileExA(from, to, flags);
}

struct HalfwayCase {
  const char* name;
  decltype(fs::SaveCalls::replaceFile) replace;
  decltype(fs::SaveCalls::moveFile) move;  // nullptr: the system's
  DWORD error;                             // the create error's system code; 0 when the save succeeds
  std::vector<std::string> entries;        // the folder afterwards, sorted; "~" for a copy the save left
  const char* content;                     // of a.mpd; when a.mpd is gone, of the temporary left
                                           // (else of the one copy left)
  const char* backupContent = nullptr;     // of the backup, when one is left beside the temporary
};

void PrintTo(const HalfwayCase& c, std::ostream* os) { *os << c.name; }

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && _stricmp(text.data() + text.size() - end.size(), end.data()) == 0;
}

// The copies a save left beside the file, by name, with their content.
std::map<std::string, std::string> copiesLeft(const test::TempDir& dir) {
  std::map<std::string, std::string> copies;
  for (const auto& entry : test::folderEntries(dir.path())) {
    if (entry.find(".~") != std::string::npos) copies[entry] = test::readBytes(dir.file(entry));
  }
  return copies;
}

// Gives the copies a failed save left the names a save of an ended process gives them, as if
// Kalvox had been started anew since.
void asIfLeftByAnEndedProcess(const test::TempDir& dir) {
  const std::string own = ".~" + std::to_string(GetCurrentProcessId()) + "-";
  for (const auto& [entry, content] : copiesLeft(dir)) {
    std::string ended = entry;
    ended.replace(entry.find(own), own.size(), ".~4294967292-");
    ASSERT_TRUE(MoveFileA(dir.file(entry).c_str(), dir.file(ended).c_str())) << entry;
  }
}

std::vector<std::string> contentsOf(const std::map<std::string, std::string>& copies) {
  std::vector<std::string> contents;
  for (const auto& [name, content] : copies) contents.push_back(content);
  std::sort(contents.begin(), contents.end());
  return contents;
}

class ReplaceHalfway : public testing::TestWithParam<HalfwayCase> {};

// A copy left under another name is named in the message, and no later save removes it, not even
// one after Kalvox was started anew.
TEST_P(ReplaceHalfway, LeavesTheFileUnderItsNameOrKeepsTheOneCopyLeft) {
  const auto& c = GetParam();
  test::TempDir dir;
  const std::string path = dir.file("a.mpd");
  test::writeBytes(path, "alt\r\n");
  std::string error;
  {
    ReplaceStopsHalfway stops(c.replace, c.move);
    try {
      SaveLines(path, LineList{"neu"});
    } catch (const FileError& e) {
      error = e.what();
    }
  }
  const auto left = copiesLeft(dir);
  auto entries = test::folderEntries(dir.path());
  for (auto& entry : entries) {
    if (left.count(entry) != 0) entry = "~";
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, c.entries);

  std::string temporary, backup, newCopy, oldCopy;
  for (const auto& [name, content] : left) {
    (endsWith(name, ".tmp") ? temporary : backup) = name;
    if (content == "neu\r\n") newCopy = dir.file(name);
    if (content == "alt\r\n") oldCopy = dir.file(name);
  }
  const bool fileThere = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  EXPECT_EQ(test::readBytes(dir.file(fileThere ? "a.mpd" : !temporary.empty() ? temporary : backup)), c.content);
  if (c.backupContent != nullptr) {
    EXPECT_EQ(test::readBytes(dir.file(backup)), c.backupContent);
  }

  std::string named;
  if (!newCopy.empty()) named += ". Der neue Inhalt steht in \"" + newCopy + "\"";
  if (!oldCopy.empty()) named += (newCopy.empty() ? ". Der alte Inhalt steht in \"" : ", der alte in \"") + oldCopy + "\"";
  EXPECT_EQ(error, c.error != 0 ? "Datei \"" + path + "\" kann nicht erstellt werden. " +
                                      fs::systemErrorText(static_cast<int>(c.error)) + named
                                : "");

  asIfLeftByAnEndedProcess(dir);
  SaveLines(path, LineList{"neuer"});
  EXPECT_EQ(test::readBytes(path), "neuer\r\n");
  EXPECT_EQ(contentsOf(copiesLeft(dir)), contentsOf(left)) << "a later save removed a copy left";
}

INSTANTIATE_TEST_SUITE_P(, ReplaceHalfway, testing::Values(
    HalfwayCase{"TargetGone", replaceRemovingTheTarget, nullptr, 0, {"a.mpd"}, "neu\r\n"},
    HalfwayCase{"TargetMovedAside", replaceMovingTheTargetAside, nullptr, 0, {"a.mpd", "a.mpd.alt"}, "neu\r\n"},
    HalfwayCase{"TargetGoneAndTheMoveRefused", replaceRemovingTheTarget, moveRefused,
                ERROR_WRITE_PROTECT, {"~"}, "neu\r\n"},
    HalfwayCase{"NothingMoved", replaceChangingNothing, nullptr, ERROR_UNABLE_TO_REMOVE_REPLACED, {"a.mpd"}, "alt\r\n"},
    HalfwayCase{"TargetInTheBackupAndNeitherMoves", replaceMovingTheTargetToTheBackup, moveRefused,
                ERROR_WRITE_PROTECT, {"~", "~"}, "neu\r\n", "alt\r\n"},
    HalfwayCase{"TargetInTheBackupAndOnlyItMovesBack", replaceMovingTheTargetToTheBackup, moveRefusedForTheTemporary,
                ERROR_SHARING_VIOLATION, {"a.mpd"}, "alt\r\n"},
    HalfwayCase{"ReplacementNotMovedAndTheMoveRefused", replaceMovingNothing, moveRefused, ERROR_WRITE_PROTECT,
                {"a.mpd"}, "alt\r\n"},
    HalfwayCase{"TheSystemsReplace", &::ReplaceFileA, nullptr, 0, {"a.mpd"}, "neu\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvox
#endif
