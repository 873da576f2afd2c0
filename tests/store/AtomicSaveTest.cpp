// A save replaces the whole file or nothing: the tests fail writes on purpose and check that the
// old content survives byte for byte and that no temporary file is left behind.

#include <gtest/gtest.h>

#include "KalvoxError.h"
#include "LineFile.h"
#include "TempDir.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvox {
namespace {

using test::folderEntries;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Makes every write beyond limit bytes fail (as a full disk would) while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_{};
};

LineList manyLines(std::size_t count) {
  LineList lines;
  for (std::size_t i = 0; i < count; ++i) lines.append("Zeile " + std::to_string(i) + " mit etwas Text");
  return lines;
}

TEST(AtomicSave, FailedWriteLeavesOldFileWholeAndNoTemporaryFile) {
  TempDir dir;
  const std::string path = dir.file("a.mpd");
  writeBytes(path, "alt\r\n: winkt\r\n");
  std::string error;
  {
    FileSizeLimit limit(4096);
    try {
      SaveLines(path, manyLines(10000));
    } catch (const FileError& e) {
      error = e.what();
    }
  }
  EXPECT_EQ(error, "Stream-Schreibfehler");
  EXPECT_EQ(readBytes(path), "alt\r\n: winkt\r\n");
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"a.mpd"});
}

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

}  // namespace
}  // namespace kalvox
#endif
