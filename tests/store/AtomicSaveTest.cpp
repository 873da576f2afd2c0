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

// A killed save leaves ".NAME.kalvox-" and six letters or digits behind, unlocked; the next save
// of that file removes those, and no other file: not the user's own, not another program's
// temporaries, not one a running save holds locked.
TEST(AtomicSave, RemovesOnlyTheTemporariesOfKilledSaves) {
  TempDir dir;
  writeBytes(dir.file(".a.mpd.kalvox-Ab12Cd"), "halb");
  const std::vector<std::string> kept = {
      ".a.mpd.backup",          // made by hand
      ".a.mpd.Ab12Cd",          // rsync's temporary
      ".a.mpd.kalvox-Ab12C",    // not six characters
      ".a.mpd.kalvox-Ab12Cd~",  // nor this
      ".b.mpd.kalvox-Ab12Cd",   // another file's
      ".a.mpd.kalvox-Laeuft",   // a save still running
  };
  for (const auto& name : kept) writeBytes(dir.file(name), "fremd");
  const int running = open(dir.file(".a.mpd.kalvox-Laeuft").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(running, LOCK_EX), 0);
  SaveLines(dir.file("a.mpd"), LineList{"neu"});
  close(running);
  std::vector<std::string> expected = kept;
  expected.push_back("a.mpd");
  std::sort(expected.begin(), expected.end());
  auto entries = folderEntries(dir.path());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(readBytes(dir.file("a.mpd")), "neu\r\n");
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

// ERROR_UNABLE_TO_MOVE_REPLACEMENT without a backup name: the old file is gone, the new one is
// left under its temporary name.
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

// ERROR_UNABLE_TO_REMOVE_REPLACED: both files keep their names.
BOOL WINAPI replaceChangingNothing(LPCSTR, LPCSTR, LPCSTR, DWORD, LPVOID, LPVOID) {
  SetLastError(ERROR_UNABLE_TO_REMOVE_REPLACED);
  return FALSE;
}

BOOL WINAPI moveRefused(LPCSTR, LPCSTR, DWORD) {
  SetLastError(ERROR_WRITE_PROTECT);
  return FALSE;
}

struct HalfwayCase {
  const char* name;
  decltype(fs::SaveCalls::replaceFile) replace;
  decltype(fs::SaveCalls::moveFile) move;  // nullptr: the system's
  DWORD error;                             // the create error's system code; 0 when the save succeeds
  std::vector<std::string> entries;        // the folder afterwards, sorted; "~" for the temporary
  const char* content;                     // of a.mpd, or of the temporary when a.mpd is gone
};

void PrintTo(const HalfwayCase& c, std::ostream* os) { *os << c.name; }

class ReplaceHalfway : public testing::TestWithParam<HalfwayCase> {};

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
  EXPECT_EQ(error, c.error != 0 ? "Datei \"" + path + "\" kann nicht erstellt werden. " +
                                      fs::systemErrorText(static_cast<int>(c.error))
                                : "");
  auto entries = test::folderEntries(dir.path());
  std::string temporary;
  for (auto& entry : entries) {
    if (entry.find(".~") != std::string::npos) temporary = entry, entry = "~";
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, c.entries);
  EXPECT_EQ(test::readBytes(dir.file(temporary.empty() ? "a.mpd" : temporary)), c.content);
}

INSTANTIATE_TEST_SUITE_P(, ReplaceHalfway, testing::Values(
    HalfwayCase{"TargetGone", replaceRemovingTheTarget, nullptr, 0, {"a.mpd"}, "neu\r\n"},
    HalfwayCase{"TargetMovedAside", replaceMovingTheTargetAside, nullptr, 0, {"a.mpd", "a.mpd.alt"}, "neu\r\n"},
    HalfwayCase{"TargetGoneAndTheMoveRefused", replaceRemovingTheTarget, moveRefused,
                ERROR_WRITE_PROTECT, {"~"}, "neu\r\n"},
    HalfwayCase{"NothingMoved", replaceChangingNothing, nullptr, ERROR_UNABLE_TO_REMOVE_REPLACED, {"a.mpd"}, "alt\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvox
#endif
