#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "ProcessProgram.h"
#include "TempDir.h"

namespace kalvox::x11 {
namespace {

using namespace std::string_literals;

// A /proc of the test's own: each process a folder with the link "exe" (when readable) and the
// file "cmdline".
TEST(ProcessProgram, IsTheProgramsFileNameAndUnderWineTheWindowsProgramsName) {
  struct Case {
    const char* name;
    const char* exe;  // where the link points; nullptr: no link (another user's process)
    std::string commandLine;
    std::string program;
    bool wine = false;  // runsUnderWine
  };
  const Case cases[] = {
      {"native", "/opt/ClassicUO/ClassicUO.bin.x86_64", std::string("./ClassicUO.bin.x86_64\0", 23), "ClassicUO.bin.x86_64"},
      {"replaced while it runs", "/opt/TazUO/TazUO (deleted)", "", "TazUO"},
      {"under Wine", "/usr/lib/wine/wine64-preloader", std::string("C:\\Spiele\\ClassicUO\\ClassicUO.exe\0--x\0", 38),
       "ClassicUO.exe", true},
      {"under 32-bit Wine", "/usr/bin/wine", std::string("Z:\\home\\uo\\client.exe\0", 23), "client.exe", true},
      {"not readable", nullptr, std::string("/usr/bin/TazUO\0-f\0", 18), "TazUO"},
      // Under mono the program is the assembly it runs, after mono's own options.
      {"mono", "/usr/bin/mono-sgen", "mono\0ClassicUO.exe\0-ip\0x\0"s, "ClassicUO.exe"},
      {"mono with options", "/usr/bin/mono", "/usr/bin/mono\0--debug\0-O=all\0/opt/cuo/ClassicUO.exe\0"s,
       "ClassicUO.exe"},
      {"mono's --config takes a value", "/usr/bin/mono-sgen",
       "mono-sgen\0--config\0my.config\0bin/TazUO.exe\0"s, "TazUO.exe"},
      {"mono of another user", nullptr, "/usr/bin/mono\0ClassicUO.exe\0"s, "ClassicUO.exe"},
      {"mono without an assembly", "/usr/bin/mono-sgen", "mono\0--version\0"s, "mono-sgen"},
  };
  test::TempDir proc;
  long pid = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = proc.path() + std::to_string(++pid);
    std::filesystem::create_directory(folder);
    if (c.exe) std::filesystem::create_symlink(c.exe, folder + "/exe");
    test::writeBytes(folder + "/cmdline", c.commandLine);
    EXPECT_EQ(processProgram(pid, proc.path()), c.program);
    EXPECT_EQ(runsUnderWine(pid, proc.path()), c.wine);
  }
  EXPECT_EQ(processProgram(99, proc.path()), "") << "a process that is gone";
  EXPECT_EQ(processProgram(0, proc.path()), "");
  // And a real one: this test's own program.
  EXPECT_EQ(processProgram(getpid()), "x11_layer_tests");
}

// The whole path, for finding the client's settings beside its program: under mono the
// assembly's, from the process's folder when written relative to it; under Wine the Windows
// path through the prefix's drive links, on this system.
TEST(ProcessProgram, ThePathIsTheProgramsOnThisSystemOrEmptyWhenItCannotBeTold) {
  test::TempDir root;
  const std::string prefix = root.path() + "prefix";
  std::filesystem::create_directories(prefix + "/dosdevices");
  std::filesystem::create_directories(prefix + "/drive_c/Spiele");
  std::filesystem::create_symlink("../drive_c", prefix + "/dosdevices/c:");
  std::filesystem::create_symlink("/", prefix + "/dosdevices/z:");
  const std::string environment = "HOME=/home/uo\0WINEPREFIX="s + prefix + "\0LANG=de_DE.UTF-8\0"s;
  struct Case {
    const char* name;
    const char* exe;  // nullptr: no link (another user's process)
    std::string commandLine;
    std::string path;
  };
  const Case cases[] = {
      {"native", "/opt/ClassicUO/ClassicUO.bin.x86_64", "./ClassicUO.bin.x86_64\0"s, "/opt/ClassicUO/ClassicUO.bin.x86_64"},
      {"replaced while it runs", "/opt/TazUO/TazUO (deleted)", "TazUO\0"s, "/opt/TazUO/TazUO"},
      {"mono, relative to its folder", "/usr/bin/mono-sgen", "mono\0--debug\0./bin/../ClassicUO.exe\0-ip\0"s,
       "/home/uo/cuo/ClassicUO.exe"},
      {"mono, a whole path", "/usr/bin/mono", "/usr/bin/mono\0/opt/tazuo/TazUO.exe\0"s, "/opt/tazuo/TazUO.exe"},
      {"Wine, drive C:", "/usr/lib/wine/wine64-preloader", "C:\\Spiele\\ClassicUO\\ClassicUO.exe\0--x\0"s,
       std::filesystem::canonical(prefix).string() + "/drive_c/Spiele/ClassicUO/ClassicUO.exe"},
      {"Wine, a path in another case than the disk's", "/usr/lib/wine/wine64-preloader",
       "c:\\SPIELE\\classicuo\\ClassicUO.exe\0"s,
       std::filesystem::canonical(prefix).string() + "/drive_c/Spiele/classicuo/ClassicUO.exe"},
      {"Wine, drive Z: is the root", "/usr/bin/wine", "Z:\\home\\uo\\client.exe\0"s, "/home/uo/client.exe"},
      {"Wine, a drive the prefix lacks", "/usr/bin/wine", "D:\\UO\\client.exe\0"s, ""},
      {"Wine, no drive", "/usr/bin/wine", "client.exe\0"s, ""},
      {"not readable", nullptr, "/usr/bin/TazUO\0"s, ""},
  };
  long pid = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = root.path() + std::to_string(++pid);
    std::filesystem::create_directory(folder);
    if (c.exe) {
      std::filesystem::create_symlink(c.exe, folder + "/exe");
      std::filesystem::create_symlink("/home/uo/cuo", folder + "/cwd");
    }
    test::writeBytes(folder + "/cmdline", c.commandLine);
    test::writeBytes(folder + "/environ", environment);
    EXPECT_EQ(processProgramPath(pid, root.path()), c.path);
  }
  EXPECT_EQ(processProgramPath(99, root.path()), "") << "a process that is gone";
  EXPECT_EQ(processProgramPath(getpid()), std::filesystem::canonical("/proc/self/exe").string());
}

}  // namespace
}  // namespace kalvox::x11
