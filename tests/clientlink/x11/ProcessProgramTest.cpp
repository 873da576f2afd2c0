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

}  // namespace
}  // namespace kalvox::x11
