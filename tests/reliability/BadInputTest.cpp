// Bad inputs and environments, each run through the handler that meets it in use: the program
// goes on (the handler returns, or its error reaches the general error box with a clear text),
// and no file changes that should not.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "ChildSaver.h"
#include "FakeMainWindow.h"
#include "KalvoxError.h"
#include "LineFile.h"
#include "MacroEditor.h"
#include "MainWindowLogic.h"
#include "Options.h"
#include "RecordingWindowSystem.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"

namespace kalvox::test {
namespace {

using editor::ListKind;
using editor::MacroEditor;
using mainwindow::MainWindowLogic;

// What the general error box would show for the handler, or "" when it ended normally.
std::string errorOf(const std::function<void()>& handler) {
  // Catches just KalvoxError. Another exception passes through: in a test body it fails the test,
  // and in a forked child it becomes exit status 3 through forkChild.
  try {
    handler();
  } catch (const KalvoxError& error) {
    return error.what();
  }
  return "";
}

// Runs body in a child without root's right to read and write everything (as user nobody when
// the test runs as root); its exit status, 0 when all its checks held.
int asUnprivilegedChild(const std::function<bool()>& body) {
  // Dropping root cannot be undone, so it happens in a fork and the parent keeps the right to
  // restore file modes. Failed EXPECTs in the child would not count in the parent, so the body
  // reports through its bool: 0 held, 1 did not, 3 an escaped error, 4 the user could not be
  // changed.
  return waitForChild(forkChild([&] {
    // The group goes first, because after setuid the process no longer has the right to change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(4);
    // _exit skips destructors, so the child's copies of the test's objects do not clean up what
    // the parent still uses.
    _exit(body() ? 0 : 1);
  }));
}

// 10 << 20 is 10485760 bytes. Each 97th is replaced by a value from 0x80 to 0xFE (i = 0 gives
// 0x80, i = 97 gives 0xE1, i = 194 gives 0xC3), so no NUL, CR or LF slips in and the text stays
// one line.
std::string tenMebibyteLine() {
  std::string line(10 << 20, 'a');
  for (std::size_t i = 0; i < line.size(); i += 97) line[i] = static_cast<char>(0x80 + i % 0x7F);
  return line;
}

// --- Macro files, read by the editor's load and written back by its save ---

struct MacroCase {
  // Also ends up in the test's name through the generator below the rows, so it must be unique and
  // made of letters and digits.
  const char* name;
  // May leave the path empty, as the Missing row does.
  std::function<void(const std::string& path)> make;  // makes what stands at the path
  const char* errorPart;                              // in the open error's text; "" for none
  std::vector<std::string> speech, emote;             // the editor's lists read
  std::vector<std::string> speechView;                // the main window's speech view
};

// GoogleTest finds this by its name and prints it for the parameter; without it a failure would
// dump the struct's raw bytes.
void PrintTo(const MacroCase& c, std::ostream* os) { *os << c.name; }

class BadMacroFile : public testing::TestWithParam<MacroCase> {};

// The path is put straight into the state and one switchView does the reading, so no file dialog
// takes part. The error text is checked by its start and by the row's reason.
TEST_P(BadMacroFile, TheMainWindowShowsTheSameErrorOrItsViewOfTheLines) {
  const auto& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("held.mpd");
  c.make(path);
  AppState app;
  app.Hauptformular.MacroFile = path;
  FakeMainWindow window;
  // A line from before the read: the rows with an error expect an empty list, so a failed read
  // must also clear what was shown.
  window.setLines({"vorher"});
  ScriptedDialogs dialogs;
  RecordingWindowSystem windows;
  MainWindowLogic logic(app.Hauptformular, window, dialogs, windows);
  const std::string error = errorOf([&] { logic.switchView(); });
  if (*c.errorPart) {
    // rfind with position 0 tests for a prefix. The literal is split after \xF6 because the two
    // f's that follow are hex digits and would be read into the escape.
    EXPECT_EQ(error.rfind("Datei " + path + " kann nicht ge\xF6" "ffnet werden. ", 0), 0u) << error;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  } else {
    EXPECT_EQ(error, "");
  }
  EXPECT_EQ(window.shownLines(), c.speechView);
  // An empty view has no selection, -1; otherwise the first line is selected.
  EXPECT_EQ(window.selected, c.speechView.empty() ? -1 : 0);
}

TEST_P(BadMacroFile, LoadEndsWithAClearErrorOrTheLinesAndSavesThemBackUnchanged) {
  const auto& c = GetParam();
  TempDir dir;
  const std::string path = dir.file("held.mpd");
  c.make(path);
  // Folder and Missing have no bytes to read, so they count as "" here and in the comparison after
  // the load.
  const std::string before = std::filesystem::is_regular_file(path) ? readBytes(path) : "";

  AppState app;
  app.Hauptformular.MacroFile = "0";
  ScriptedDialogs dialogs;
  MacroEditor editor(app, dialogs);
  dialogs.files = {path};
  const std::string error = errorOf([&] { editor.load(); });
  if (*c.errorPart) {
    EXPECT_EQ(error.rfind("Datei " + path + " kann nicht ge\xF6" "ffnet werden. ", 0), 0u) << error;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  } else {
    EXPECT_EQ(error, "");
  }
  // For the rows with an error both expected lists are empty: a refused file leaves no partial
  // lines in the editor.
  EXPECT_EQ(editor.list(ListKind::Speech).lines.toStrings(), c.speech);
  EXPECT_EQ(editor.list(ListKind::Emote).lines.toStrings(), c.emote);
  EXPECT_EQ(std::filesystem::is_regular_file(path) ? readBytes(path) : "", before) << "reading changed the file";
  if (*c.errorPart || (c.speech.empty() && c.emote.empty())) return;
  // What was read goes back whole; only line breaks change.
  dialogs.files = {path};
  editor.save();
  // The expected bytes come from the editor's lists and not from before, since the input may mix
  // \r\n, \n and \r, as the last row does.
  EXPECT_EQ(readBytes(path), joinLines(joinMacroLines(editor.list(ListKind::Speech).lines,
                                                      editor.list(ListKind::Emote).lines)));
  // A helper file left beside the macro file by the save would show up here.
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"held.mpd"});
}

// Holds no NUL, CR or LF, so it reads as one line. The \xFE\xFF stands at its end, not at the
// start of a file where it would be the mark the Utf16BigEndian row uses.
const std::string kInvalid = "\x81\x8D\x8F\x90\x9D \xC0\xC1\xF5\xFF \xED\xA0\x80 \xEF\xBB \xFE\xFF";

// Inputs with NULs pass their length, as a bare literal would end at the first one: 22 is 4 + 8 +
// 6 + 4 for the four lines. NULs alone must not be taken for UTF-16, hence OnlyNuls beside
// Utf16WithoutMark. In the last row the two readers differ: the editor files ":" + kInvalid under
// emotes and the line with ": x" behind three bytes under speech, while the speech view shows the
// former and leaves out the latter.
INSTANTIATE_TEST_SUITE_P(, BadMacroFile, testing::Values(
    MacroCase{"Folder", [](const std::string& p) { std::filesystem::create_directory(p); writeBytes(p + "/x", "x"); },
              "Der Pfad ist ein Ordner", {}, {}, {}},
    MacroCase{"Missing", [](const std::string&) {}, "Die Datei oder der Ordner existiert nicht", {}, {}, {}},
    MacroCase{"ZeroBytes", [](const std::string& p) { writeBytes(p, ""); }, "", {}, {}, {}},
    MacroCase{"OnlyNuls", [](const std::string& p) { writeBytes(p, std::string(4096, '\0')); }, "",
              {std::string(4096, '\0')}, {}, {std::string(4096, '\0')}},
    MacroCase{"NulInLineTwoOfFour",
              [](const std::string& p) { writeBytes(p, std::string("S1\r\nS\0zwei\r\n: E1\r\nS3\r\n", 22)); }, "",
              {"S1", std::string("S\0zwei", 6), "S3"}, {": E1"}, {"S1", std::string("S\0zwei", 6), "S3"}},
    // Text in a wider encoding would show wrong and lose its line breaks' other bytes on a save.
    MacroCase{"Utf16LittleEndian", [](const std::string& p) { writeBytes(p, std::string("\xFF\xFEH\0\r\0\n\0", 8)); },
              "Sie ist eine Unicode-Datei (UTF-16)", {}, {}, {}},
    MacroCase{"Utf16BigEndian", [](const std::string& p) { writeBytes(p, std::string("\xFE\xFF\0H\0\r\0\n", 8)); },
              "Sie ist eine Unicode-Datei (UTF-16)", {}, {}, {}},
    MacroCase{"Utf32", [](const std::string& p) { writeBytes(p, std::string("\xFF\xFE\0\0H\0\0\0", 8)); },
              "Sie ist eine Unicode-Datei (UTF-32)", {}, {}, {}},
    MacroCase{"Utf16WithoutMark", [](const std::string& p) { writeBytes(p, std::string("H\0i\0\r\0\n\0", 8)); },
              "Unicode-Datei (UTF-16) ohne Kennung", {}, {}, {}},
    MacroCase{"TenMebibyteLine", [](const std::string& p) { writeBytes(p, tenMebibyteLine()); }, "",
              {tenMebibyteLine()}, {}, {tenMebibyteLine()}},
    MacroCase{"InvalidInEveryEncoding",
              [](const std::string& p) { writeBytes(p, kInvalid + "\r\n:" + kInvalid + "\n\xEF\xBB\xBF: x\r"); }, "",
              {kInvalid, "\xEF\xBB\xBF: x"}, {":" + kInvalid}, {kInvalid, ":" + kInvalid}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadMacroFileAccess, AnUnreadableFileIsTheOpenErrorAndStaysAsItWas) {
  TempDir dir;
  const std::string path = dir.file("geheim.mpd");
  writeBytes(path, "Hallo\r\n: winkt\r\n");
  chmod(path.c_str(), 0);
  // The other user must be able to pass through the folder; otherwise the refusal could come from
  // the folder instead of the file.
  chmod(dir.path().c_str(), 0755);
  const int status = asUnprivilegedChild([&] {
    AppState app;
    ScriptedDialogs dialogs;
    MacroEditor editor(app, dialogs);
    dialogs.files = {path};
    const std::string error = errorOf([&] { editor.load(); });
    // The whole text is compared here, and the path must be stored as MacroFile even though the
    // open failed.
    return error == "Datei " + path + " kann nicht ge\xF6" "ffnet werden. Zugriff verweigert" &&
           editor.list(ListKind::Speech).lines.empty() && app.Hauptformular.MacroFile == path;
  });
  EXPECT_EQ(status, 0);
  // When the test does not run as root, the owner needs the read right back before the bytes can
  // be compared.
  chmod(path.c_str(), 0644);
  EXPECT_EQ(readBytes(path), "Hallo\r\n: winkt\r\n");
}

TEST(BadMacroFileAccess, AFullDiskDuringSaveIsTheWriteErrorAndTheOldFileStaysWhole) {
  TempDir dir;
  const std::string path = dir.file("voll.mpd");
  writeBytes(path, "alt\r\n");
  // A separate process whose file size limit stands in for the disk filling up during the save.
  const int status = waitForChild(forkChild([&] {
    AppState app;
    ScriptedDialogs dialogs;
    MacroEditor editor(app, dialogs);
    dialogs.files = {path};
    editor.load();
    // 5000 lines of 31 bytes are 155000 bytes before line breaks, far beyond the 4096 allowed
    // below, so the save must hit the limit.
    for (int i = 0; i < 5000; ++i) editor.appendEntry(ListKind::Speech, "eine Zeile, die den Platz f\xFCllt");
    // Set to 0 so that a save that marks success despite the error is noticed.
    app.Macrobearbeitung.Saved = 0;
    // By default this signal ends the process at the limit; ignored, the write fails with an error
    // that the save has to report.
    signal(SIGXFSZ, SIG_IGN);
    // Set after the load and the edits, so it can hit just the save. It holds for the child alone;
    // the parent reads and compares the files without it.
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    dialogs.files = {path};
    const std::string error = errorOf([&] { editor.save(); });
    // Ends the child here, because returning from the body would make forkChild report 0 whatever
    // the error was.
    _exit(error == "Stream-Schreibfehler" && app.Macrobearbeitung.Saved == 0 ? 0 : 1);
  }));
  EXPECT_EQ(status, 0) << "the save did not end with the write error, or set Saved";
  EXPECT_EQ(readBytes(path), "alt\r\n");
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"voll.mpd"});
}

// --- The options file and the data folder, at start-up and close ---

class Settings : public testing::Test {
 protected:
  // Under a folder with a UTF-8 name, which the error texts show by its characters.
  std::string dataDir() const { return dir.file("J\xC3\xBCrgen/Kalvox/"); }
  // The same folder name with ü as the single byte \xFC, while dataDir() spells it in UTF-8 as
  // \xC3\xBC. Paths use the one, expected error texts the other.
  std::string shownDataDir() const { return dir.file("J\xFCrgen/Kalvox/"); }
  // Call before close(): the close stores nothing until formShow has run. The result goes into
  // startError, which stays empty when the start reports bad values in boxes and carries on.
  void start() { startError = errorOf([&] { logic.formShow(dataDir()); }); }
  std::string close() { return errorOf([&] { logic.formCloseQuery(); }); }

  TempDir dir;
  AppState app;
  FakeMainWindow window;
  ScriptedDialogs dialogs;
  RecordingWindowSystem windows;
  // Declared after the objects it is built from, since members are initialised in order of
  // declaration and destroyed in reverse.
  MainWindowLogic logic{app.Hauptformular, window, dialogs, windows};
  std::string startError;
};

struct OptionsCase {
  const char* name;
  const char* content;
  // Boxes the start shows itself while going on; they do not escape formShow, so startError stays
  // "".
  std::vector<std::string> shownErrors;  // the general error boxes at start, in order
  std::int32_t left, top, width, height;
};

void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

// Settings is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadOptionsFile : public Settings, public testing::WithParamInterface<OptionsCase> {};

TEST_P(BadOptionsFile, StartReportsWhatIsNotANumberAndGoesOnAndCloseKeepsForeignLines) {
  const auto& c = GetParam();
  std::filesystem::create_directories(dataDir());
  const std::string macroFile = dir.file("held.mpd");
  writeBytes(macroFile, "Hallo\r\n: winkt\r\n");
  // The file name follows the row's lines, so reading it proves that the bad values before it did
  // not end the start. Fremd is a key the program does not know.
  const std::string content = std::string(c.content) + "Dateiname|" + macroFile + "\r\nFremd|bleibt\r\n";
  writeBytes(optionsFilePath(dataDir()), content);
  start();
  EXPECT_EQ(startError, "");
  EXPECT_EQ(dialogs.texts(), c.shownErrors);
  for (const auto& message : dialogs.shown) {
    EXPECT_EQ(message.title, "Kalvox 5.2");
    EXPECT_EQ(message.icon, MessageIcon::Error);
  }
  EXPECT_EQ((std::vector{window.left_, window.top_, window.width_, window.height_}),
            (std::vector{c.left, c.top, c.width, c.height}));
  EXPECT_EQ(app.Hauptformular.MacroFile, macroFile) << "the start-up did not go on to the file name";
  EXPECT_EQ(window.shownLines(), std::vector<std::string>{"Hallo"});
  EXPECT_EQ(readBytes(optionsFilePath(dataDir())), content) << "the start changed the file";
  EXPECT_EQ(close(), "");
  const std::string after = readBytes(optionsFilePath(dataDir()));
  EXPECT_NE(after.find("Fremd|bleibt\r\n"), std::string::npos) << after;
  // The close replaces the bad width with the window's current one, for example 301 in the
  // NotNumbers row.
  EXPECT_EQ(optionen_laden(dataDir(), key::Breite), std::to_string(window.width_));
}

// Each value stands or falls alone: in BeyondThirtyTwoBits three are refused, yet the height 400
// is taken. 2147483648 is one above the 32-bit maximum and -2147483649 one below the minimum.
// Negative sizes are valid numbers, so they bring no box, but the window still gets 301 x 175. In
// BarsOnly, "|X|5" has nothing before its first bar and does not set X.
INSTANTIATE_TEST_SUITE_P(, BadOptionsFile, testing::Values(
    OptionsCase{"NotNumbers", "X|links\r\nY|1e3\r\nBreite| 400\r\nH\xF6he|0x200\r\n",
                {"'links' ist kein g\xFCltiger Integerwert.", "'1e3' ist kein g\xFCltiger Integerwert.",
                 "' 400' ist kein g\xFCltiger Integerwert.", "'0x200' ist kein g\xFCltiger Integerwert."},
                0, 0, 301, 175},
    OptionsCase{"BeyondThirtyTwoBits", "X|2147483648\r\nY|-2147483649\r\nBreite|99999999999999999999\r\nH\xF6he|400\r\n",
                {"'2147483648' ist kein g\xFCltiger Integerwert.", "'-2147483649' ist kein g\xFCltiger Integerwert.",
                 "'99999999999999999999' ist kein g\xFCltiger Integerwert."},
                0, 0, 301, 400},
    OptionsCase{"EmptyHeight", "X|10\r\nY|40\r\nBreite|400\r\nH\xF6he|\r\n",
                {"'' ist kein g\xFCltiger Integerwert."}, 10, 40, 400, 175},
    OptionsCase{"NegativeSizes", "X|10\r\nY|20\r\nBreite|-500\r\nH\xF6he|-2147483648\r\n", {}, 10, 20, 301, 175},
    OptionsCase{"BarsOnly", "|\r\n||\r\n|X|5\r\n", {}, 0, 0, 301, 175}),
    [](const auto& info) { return std::string(info.param.name); });

// --- What stands where the data folder or the options file belongs ---

// Every file and folder under a folder, with the files' content.
std::map<std::string, std::string> tree(const std::string& folder) {
  // A sorted map, so two snapshots compare equal whatever order the directory iteration returns.
  std::map<std::string, std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    found[entry.path().string()] = entry.is_directory() ? "(Ordner)" : readBytes(entry.path().string());
  }
  return found;
}

struct PlaceCase {
  const char* name;
  std::function<void(const std::string& dataDir)> make;  // the data folder's path without the last "/"
  const char* reason;                                     // why the close cannot write, as it says
  bool readOnlyParent;                                    // the folder above cannot be written in
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class BadSettingsPlace : public Settings, public testing::WithParamInterface<PlaceCase> {};

TEST_P(BadSettingsPlace, StartGoesOnAndCloseNamesTheFileAndWhyAndStaysOpen) {
  const auto& c = GetParam();
  std::string folder = dataDir();
  // Without the slash the path can also name a plain file, which the DataFolderIsAFile row needs.
  folder.pop_back();
  c.make(folder);
  const auto before = tree(dir.path());
  const std::string expected =
      "Datei \"" + shownDataDir() + "Optionen.dat\" kann nicht erstellt werden. " + c.reason;
  // Returns a bool and prints to stderr instead of using EXPECT, because it may run in the forked
  // child, whose failed checks would be lost. The width 301 shows that the start still set up the
  // window.
  const auto startAndClose = [&] {
    start();
    const std::string error = close();
    if (startError.empty() && window.width_ == 301 && error == expected) return true;
    std::fprintf(stderr, "start: %s\nclose: %s\n", startError.c_str(), error.c_str());
    return false;
  };
  if (c.readOnlyParent) {
    // 0555 takes the write right from the owner too, so this works with or without root, while the
    // child can still enter the folder.
    chmod(dir.path().c_str(), 0555);
    EXPECT_EQ(asUnprivilegedChild(startAndClose), 0) << "wanted: " << expected;
    chmod(dir.path().c_str(), 0755);
  } else {
    EXPECT_TRUE(startAndClose()) << "wanted: " << expected;
  }
  EXPECT_EQ(tree(dir.path()), before) << "a file or folder changed";
}

INSTANTIATE_TEST_SUITE_P(, BadSettingsPlace, testing::Values(
    PlaceCase{"OptionsFileIsAFolder",
              [](const std::string& d) {
                // The file inside makes the tree comparison notice a folder that was emptied or
                // replaced.
                std::filesystem::create_directories(d + "/Optionen.dat");
                writeBytes(d + "/Optionen.dat/drin", "x");
              },
              "Der Pfad ist ein Ordner", false},
    PlaceCase{"DataFolderIsAFile",
              [](const std::string& d) {
                // Makes the folder above, then puts a plain file where Kalvox/ should be, so
                // Optionen.dat has no folder to stand in.
                std::filesystem::create_directories(std::filesystem::path(d).parent_path());
                writeBytes(d, "keine Ordner");
              },
              "Ein Teil des Pfades ist kein Ordner", false},
    // The data folder cannot be made, so the file cannot be created in it.
    PlaceCase{"ParentReadOnly", [](const std::string&) {}, "Die Datei oder der Ordner existiert nicht", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, TwoProgramsClosingAtOnceLeaveEveryLineWholeWithOneOfTheirValues) {
  constexpr int kCloses = 150;
  std::filesystem::create_directories(dataDir());
  writeBytes(optionsFilePath(dataDir()), "Fremd|bleibt\r\n");
  std::vector<pid_t> programs;
  for (int program = 1; program <= 2; ++program) {
    // Both children are started before either is waited for, so their 150 closes each can overlap
    // on the one file.
    programs.push_back(forkChild([&, program] {
      AppState own;
      FakeMainWindow ownWindow;
      ScriptedDialogs ownDialogs;
      RecordingWindowSystem ownWindows;
      MainWindowLogic ownLogic(own.Hauptformular, ownWindow, ownDialogs, ownWindows);
      ownLogic.formShow(dataDir());  // a close stores nothing before the start-up has run
      // Values that tell the writers apart: program 1 stores X 1000 and width 401, program 2
      // stores 2000 and 402.
      ownWindow.left_ = 1000 * program;
      ownWindow.width_ = 400 + program;
      own.Hauptformular.OnScreen = 1;
      own.Hauptformular.MacroFile = "/spiel/" + std::to_string(program) + ".mpd";
      for (int i = 0; i < kCloses; ++i) ownLogic.formCloseQuery();
    }));
  }
  // An error that escapes a close ends the child with status 3, so 0 means that its closes went
  // through.
  for (pid_t program : programs) EXPECT_EQ(waitForChild(program), 0) << "a close failed";
  const std::string file = readBytes(optionsFilePath(dataDir()));
  const auto lines = LoadLines(optionsFilePath(dataDir())).toStrings();
  // The foreign line plus the five keys checked below; a doubled or torn line would change the
  // count.
  ASSERT_EQ(lines.size(), 6u) << file;
  EXPECT_EQ(lines[0], "Fremd|bleibt");
  for (const char* k : {"X", "Y", "Breite", "H\xF6he", "Dateiname"}) {
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return lineHoldsKey(l, k); }), 1);
  }
  // X and the file name are checked separately: each must be a whole value from one of the
  // programs, but the test does not demand that both come from the same one.
  const std::string x = optionen_laden(dataDir(), key::X);
  EXPECT_TRUE(x == "1000" || x == "2000") << x;
  const std::string name = optionen_laden(dataDir(), key::Dateiname);
  EXPECT_TRUE(name == "/spiel/1.mpd" || name == "/spiel/2.mpd") << name;
  // Also shows that the competing saves left no helper file behind.
  EXPECT_EQ(folderEntries(dataDir()), std::vector<std::string>{"Optionen.dat"});
}

}  // namespace
}  // namespace kalvox::test
