#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "ErrorTexts.h"
#include "FakeMainWindow.h"
#include "KalvoxError.h"
#include "MainWindowLogic.h"
#include "MainWindowTexts.h"
#include "Options.h"
#include "RecordingWindowSystem.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"

namespace kalvox::mainwindow {
namespace {

using test::readBytes;
using test::writeBytes;
using Lines = std::vector<std::string>;

constexpr const char* kMacros = "Hallo\r\n: winkt\r\nWie geht's: gut\r\nTsch\xFC\xDF\r\n";

class MainWindow : public testing::Test {
 protected:
  std::string dataDir() const {
    return dir.path() + "Kalvox" + static_cast<char>(std::filesystem::path::preferred_separator);
  }
  std::string options() const { return optionsFilePath(dataDir()); }
  void storeOptions(const std::string& content) {
    std::filesystem::create_directories(dataDir());
    writeBytes(options(), content);
  }
  std::string macroFile(const std::string& content = kMacros) {
    const std::string path = dir.file("Held.mpd");
    writeBytes(path, content);
    return path;
  }
  // What the game client receives, in order: the keys tapped while it is in front and what is
  // typed into it. How often it is looked up or fronted on the way is the sender's own affair.
  Lines clientReceived() const {
    Lines received;
    for (const auto& call : windowSystem.calls) {
      if (call.rfind("key ", 0) == 0 || call.rfind("type ", 0) == 0) received.push_back(call);
    }
    return received;
  }
  static Lines sentText(const std::string& text) {
    return {"key Escape", "type 7 \"\x1b\"", "type 7 \"" + text + "\"", "key Return"};
  }

  test::TempDir dir;
  AppState app;
  test::FakeMainWindow window;
  test::ScriptedDialogs dialogs;
  test::RecordingWindowSystem windowSystem;
  MainWindowLogic logic{app.Hauptformular, window, dialogs, windowSystem};
  HauptformularState& state = app.Hauptformular;
};

// --- Start-up ---

TEST_F(MainWindow, FirstStartStandsAtTheOriginWithTheLeastSizeAndNoFile) {
  logic.formShow(dataDir());
  EXPECT_EQ(state.DataDir, dataDir());
  EXPECT_TRUE(std::filesystem::is_directory(dataDir()));
  EXPECT_EQ((std::vector{window.left_, window.top_, window.width_, window.height_}), (std::vector{0, 0, 301, 175}));
  EXPECT_EQ(state.SavedLeft, 0);
  EXPECT_EQ(state.SavedTop, 0);
  EXPECT_EQ(state.OnScreen, 0);
  EXPECT_EQ(state.MacroFile, "0");
  EXPECT_EQ(window.fileNameBar, "");
  EXPECT_TRUE(window.lines_.empty());
  EXPECT_TRUE(window.timerRunning);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindow, StoredSizesAreRaisedToTheLeastSize) {
  struct Case {
    const char* width;
    const char* height;
    int expectedWidth;
    int expectedHeight;
  };
  for (const Case& c : {Case{"300", "174", 301, 175}, Case{"301", "175", 301, 175}, Case{"-5", "600", 301, 600},
                        Case{"640", "176", 640, 176}}) {
    storeOptions(std::string("Breite|") + c.width + "\r\nH\xF6he|" + c.height + "\r\n");
    logic.formShow(dataDir());
    EXPECT_EQ(window.width_, c.expectedWidth) << c.width;
    EXPECT_EQ(window.height_, c.expectedHeight) << c.height;
  }
}

TEST_F(MainWindow, SizeChangesBelowTheLeastSizeAreRaised) {
  window.width_ = 120;
  window.height_ = 90;
  logic.formResize();
  EXPECT_EQ(window.width_, 301);
  EXPECT_EQ(window.height_, 175);
}

TEST_F(MainWindow, StoredPositionIsAppliedAndRemembered) {
  storeOptions("X|-40\r\nY|1000\r\nBreite|320\r\nH\xF6he|500\r\nDateiname|0\r\n");
  logic.formShow(dataDir());
  // Partly beyond the screen's edges, yet visible: applied unchanged.
  EXPECT_EQ(window.left_, -40);
  EXPECT_EQ(window.top_, 1000);
  EXPECT_EQ(state.SavedLeft, -40);
  EXPECT_EQ(state.SavedTop, 1000);
}

TEST_F(MainWindow, PositionOnNoScreenMovesOntoThePrimaryScreen) {
  window.layout = {{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}, {0, 24, 1920, 1056}};
  storeOptions("X|2500\r\nY|300\r\n");  // on the second screen
  logic.formShow(dataDir());
  EXPECT_EQ(window.left_, 2500);

  storeOptions("X|3300\r\nY|300\r\n");  // where a third screen was
  logic.formShow(dataDir());
  EXPECT_EQ((std::vector{window.left_, window.top_}), (std::vector{0, 24}));
  EXPECT_EQ((std::vector{state.SavedLeft, state.SavedTop}), (std::vector{0, 24}));

  storeOptions("X|-5000\r\nY|-5000\r\n");  // parked when an old version closed
  logic.formShow(dataDir());
  EXPECT_EQ((std::vector{window.left_, window.top_}), (std::vector{0, 24}));
}

TEST_F(MainWindow, StoredMacroFileIsShownWithTheSpeechViewSelected) {
  const std::string file = macroFile();
  storeOptions("Dateiname|" + file + "\r\n");
  logic.formShow(dataDir());
  EXPECT_EQ(state.MacroFile, file);
  EXPECT_EQ(window.fileNameBar, "Held.mpd");
  EXPECT_EQ(window.shownLines(), (Lines{"Hallo", "Tsch\xFC\xDF"}));
  EXPECT_EQ(window.selected, 0);
  EXPECT_TRUE(window.timerRunning);
}

TEST_F(MainWindow, MissingMacroFileGivesTheNoticeWithTheFullPath) {
  const std::string gone = dir.file("weg.mpd");
  storeOptions("Dateiname|" + gone + "\r\n");
  logic.formShow(dataDir());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "Kalvox Hinweis");
  EXPECT_EQ(dialogs.shown[0].text, "Die Datei " + gone + " existiert nicht mehr und kann nicht geladen werden!");
  EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
  EXPECT_EQ(state.MacroFile, "0");
  EXPECT_EQ(window.fileNameBar, "");
  EXPECT_TRUE(window.lines_.empty());
  EXPECT_TRUE(window.timerRunning);
}

// --- Close ---

TEST_F(MainWindow, CloseWritesTheFiveSettingsInOrder) {
  logic.formShow(dataDir());
  window.left_ = 100;
  window.top_ = 50;
  state.OnScreen = 1;
  logic.formCloseQuery();
  EXPECT_EQ(readBytes(options()), "X|100\r\nY|50\r\nBreite|301\r\nH\xF6he|175\r\nDateiname|0\r\n");

  const std::string file = macroFile();
  state.MacroFile = file;
  window.left_ = -12;
  window.width_ = 333;
  logic.formCloseQuery();
  EXPECT_EQ(readBytes(options()), "X|-12\r\nY|50\r\nBreite|333\r\nH\xF6he|175\r\nDateiname|" + file + "\r\n");
}

TEST_F(MainWindow, CloseWhileParkedStoresThePlaceTheWindowComesBackTo) {
  logic.formShow(dataDir());
  state.OnScreen = 1;
  window.left_ = 220;
  window.top_ = 80;
  windowSystem.title = "Iceweasel";
  logic.timerTick();
  ASSERT_EQ(window.left_, -5000);
  logic.formCloseQuery();
  EXPECT_EQ(readBytes(options()).substr(0, 13), "X|220\r\nY|80\r\n");
}

// The session can end (a signal, logging out) while a box of the start-up waits for the user.
// The window then holds part of the settings at most, so that close stores nothing: the file
// keeps its LF breaks, which any write would turn into CR LF. Once the start-up has run, a close
// stores what the window shows, in place of a value that was no number too: the user was told,
// and the window stands where it is to come back to.
TEST_F(MainWindow, CloseWhileAStartUpBoxIsOpenStoresNothing) {
  const std::string file = macroFile();
  const std::string gone = dir.file("weg.mpd");
  struct Case {
    std::string stored;        // without Dateiname, which follows
    std::string dateiname;
    std::string box;           // the box open at the close
    std::string afterStartUp;  // the file after a close once the start-up has run
  };
  const std::vector<Case> cases = {
      {"X|abc\nY|120\nBreite|330\nH\xF6he|420\n", file, "'abc' ist kein g\xFCltiger Integerwert.",
       "X|0\r\nY|120\r\nBreite|330\r\nH\xF6he|420\r\nDateiname|" + file + "\r\nFremd|bleibt\r\n"},
      {"X|150\nY|120\nBreite|330\nH\xF6he|\n", file, "'' ist kein g\xFCltiger Integerwert.",
       "X|150\r\nY|120\r\nBreite|330\r\nH\xF6he|175\r\nDateiname|" + file + "\r\nFremd|bleibt\r\n"},
      {"X|150\nY|120\nBreite|330\nH\xF6he|420\n", gone, missingMacroFileNotice(gone).text,
       "X|150\r\nY|120\r\nBreite|330\r\nH\xF6he|420\r\nDateiname|0\r\nFremd|bleibt\r\n"},
  };
  for (const Case& c : cases) {
    const std::string stored = c.stored + "Dateiname|" + c.dateiname + "\nFremd|bleibt\n";
    storeOptions(stored);
    std::string whileOpen = "(no box)";
    dialogs.whileShown = [&](const MessageSpec& box) {
      if (box.text != c.box) return;
      logic.formCloseQuery();
      whileOpen = readBytes(options());
    };
    logic.formShow(dataDir());
    dialogs.whileShown = nullptr;
    EXPECT_EQ(whileOpen, stored) << c.box;
    logic.formCloseQuery();
    EXPECT_EQ(readBytes(options()), c.afterStartUp) << c.box;
  }
}

#ifndef _WIN32  // /proc is Linux's
// A start-up cut short by an error (the options file could not be read at "Höhe", as when another
// program holds it for a moment) leaves what it did not read as it is stored: the window never
// had those settings. What it read, it stores as the window now shows it; so does a macro file
// that the user then opens in the editor.
TEST_F(MainWindow, CloseAfterAStartUpCutShortKeepsWhatItDidNotRead) {
  if (!std::filesystem::is_regular_file("/proc/self/mem")) GTEST_SKIP() << "no /proc here";
  struct HeldAfterTheWidth : test::FakeMainWindow {
    std::function<void()> hold;
    void setWidth(std::int32_t width) override {
      FakeMainWindow::setWidth(width);
      if (hold) std::exchange(hold, nullptr)();
    }
  } held;
  MainWindowLogic heldLogic{state, held, dialogs, windowSystem};
  const std::string file = macroFile();
  const std::string stored = "X|150\r\nY|120\r\nBreite|330\r\nH\xF6he|420\r\nDateiname|" + file + "\r\n";
  storeOptions(stored);
  held.hold = [&] {  // a file that exists but cannot be read, even by root
    std::filesystem::rename(options(), options() + ".held");
    std::filesystem::create_symlink("/proc/self/mem", options());
  };
  EXPECT_THROW(heldLogic.formShow(dataDir()), FileError);
  std::filesystem::remove(options());
  std::filesystem::rename(options() + ".held", options());

  state.OnScreen = 1;
  held.left_ = 200;
  heldLogic.formCloseQuery();
  EXPECT_EQ(readBytes(options()), "X|200\r\nY|120\r\nBreite|330\r\nH\xF6he|420\r\nDateiname|" + file + "\r\n");

  held.editor = [&] { state.MacroFile = "0"; };  // what the editor makes of a file name it never had
  heldLogic.editMacros();
  heldLogic.formCloseQuery();
  EXPECT_EQ(readBytes(options()), "X|200\r\nY|120\r\nBreite|330\r\nH\xF6he|420\r\nDateiname|" + file + "\r\n");

  const std::string chosen = dir.file("Zweiter.mpd");
  writeBytes(chosen, "Moin\r\n");
  held.editor = [&] { state.MacroFile = chosen; };
  heldLogic.editMacros();
  heldLogic.formCloseQuery();
  EXPECT_EQ(readBytes(options()), "X|200\r\nY|120\r\nBreite|330\r\nH\xF6he|420\r\nDateiname|" + chosen + "\r\n");
}
#endif

TEST(SettingsNotWrittenText, NamesTheFileWhenTheErrorDoesNot) {
  EXPECT_EQ(settingsNotWrittenText("/h/Optionen.dat", "Stream-Schreibfehler"),
            "Datei \"/h/Optionen.dat\" kann nicht geschrieben werden. Stream-Schreibfehler");
  const std::string named = "Datei \"/h/Optionen.dat\" kann nicht erstellt werden. Permission denied";
  EXPECT_EQ(settingsNotWrittenText("/h/Optionen.dat", named), named);
}

// --- Views and sending ---

TEST_F(MainWindow, ViewSwitchReloadsTheCurrentViewFromTheFile) {
  state.MacroFile = macroFile();
  window.view_ = View::Emote;
  logic.switchView();
  EXPECT_EQ(window.shownLines(), (Lines{": winkt", "Wie geht's: gut"}));
  EXPECT_EQ(window.selected, 0);

  writeBytes(state.MacroFile, std::string(kMacros) + ": nickt\r\n");
  logic.switchView();  // the button already down reloads
  EXPECT_EQ(window.shownLines(), (Lines{": winkt", "Wie geht's: gut", ": nickt"}));

  window.view_ = View::Speech;
  logic.switchView();
  EXPECT_EQ(window.shownLines(), (Lines{"Hallo", "Tsch\xFC\xDF"}));
}

TEST_F(MainWindow, ViewSwitchWithoutFileLeavesTheListAndShowsNothing) {
  state.MacroFile = "0";
  window.view_ = View::Emote;
  logic.switchView();
  EXPECT_TRUE(window.lines_.empty());
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindow, EmptyViewHasNoSelectionAndAnUnreadableFileLeavesTheListEmpty) {
  state.MacroFile = macroFile("Hallo\r\n");
  window.view_ = View::Emote;
  logic.switchView();
  EXPECT_TRUE(window.lines_.empty());
  EXPECT_EQ(window.selected, -1);

  window.view_ = View::Speech;
  logic.switchView();
  state.MacroFile = dir.path();  // a folder
  try {
    logic.switchView();
    FAIL() << "a folder was read";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("Datei " + dir.path(), 0), 0u) << error.what();
  }
  EXPECT_TRUE(window.lines_.empty());
}

TEST_F(MainWindow, DoubleClickSendsTheLineAsViewAndModeSay) {
  using enum OutputMode;
  struct Case {
    View view;
    OutputMode mode;
    std::string line;
    std::string sent;
  };
  windowSystem.windowsByClass = {{"Ultima Online", 7}};
  for (const Case& c : {Case{View::Speech, Normal, "Hallo", "Hallo"}, Case{View::Speech, Shouted, "Hallo", "! Hallo"},
                        Case{View::Speech, Whispered, "Hallo", "; Hallo"},
                        Case{View::Emote, Normal, ": winkt", ": winkt"},
                        Case{View::Emote, Shouted, ": winkt", ": winkt"},
                        Case{View::Emote, Whispered, "So: ja", "So: ja"}}) {
    windowSystem.calls.clear();
    window.view_ = c.view;
    window.mode = c.mode;
    window.setLines({"davor", c.line});
    window.selected = 1;
    logic.sendSelectedLine();
    EXPECT_EQ(clientReceived(), sentText(c.sent));
    EXPECT_EQ(window.selected, 1);
  }
}

TEST_F(MainWindow, DoubleClickWithoutSelectionSendsNothingAndRaisesTheListIndexError) {
  windowSystem.windowsByClass = {{"Ultima Online", 7}};
  window.setLines({});
  try {
    logic.sendSelectedLine();
    FAIL() << "sent without a line";
  } catch (const KalvoxError& error) {
    EXPECT_EQ(std::string(error.what()), "Listenindex \xFC" "berschreitet das Maximum (-1)");
  }
  EXPECT_TRUE(windowSystem.calls.empty());
}

// A line that did not go out whole is said in the window, without a message box that would take
// the focus from the game, until the next send: here a Tab from a file edited elsewhere, which
// is refused before anything is typed.
TEST_F(MainWindow, ALineNotSentIsSaidInTheWindowUntilTheNextSend) {
  windowSystem.windowsByClass = {{"Ultima Online", 7}};
  window.setLines({"Hallo\tdu", "Hallo du"});
  window.selected = 0;
  logic.sendSelectedLine();
  EXPECT_EQ(window.sendProblem, "Nicht gesendet: Steuerzeichen in der Zeile");
  EXPECT_TRUE(windowSystem.received.empty());
  window.selected = 1;
  logic.sendSelectedLine();
  EXPECT_EQ(window.sendProblem, "");
  EXPECT_EQ(clientReceived(), sentText("Hallo du"));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindow, SoundGoesOutUnchangedInEveryViewAndMode) {
  windowSystem.windowsByClass = {{"Ultima Online", 7}};
  window.view_ = View::Emote;
  window.mode = OutputMode::Shouted;
  logic.openSoundWindow();
  EXPECT_EQ(clientReceived(), sentText(".sound"));
  windowSystem.calls.clear();
  window.view_ = View::Speech;
  window.mode = OutputMode::Whispered;
  logic.openSoundWindow();
  EXPECT_EQ(clientReceived(), sentText(".sound"));
}

// --- The editor ---

TEST_F(MainWindow, EditorRunsWithTheTimerOffAndThenShowsWhatMacroFileNames) {
  const std::string first = macroFile();
  const std::string second = dir.file("Zweiter.mpd");
  writeBytes(second, "Moin\r\n");
  struct Case {
    std::string before;
    std::function<void()> editor;
    std::string bar;
    Lines lines;
  };
  const std::vector<Case> cases = {
      // No file before or after.
      {"0", [] {}, "", {}},
      // The editor loaded another file.
      {first, [&] { state.MacroFile = second; }, "Zweiter.mpd", {"Moin"}},
      // A new list that was never saved: the previous file is read again, as it is now.
      {first, [&] { writeBytes(first, "Neu\r\n"); }, "Held.mpd", {"Neu"}},
  };
  for (const Case& c : cases) {
    state.MacroFile = c.before;
    window.fileNameBar = "alt";
    bool timerDuringEditor = true;
    window.editor = [&] {
      timerDuringEditor = window.timerRunning;
      c.editor();
    };
    logic.editMacros();
    EXPECT_FALSE(timerDuringEditor);
    EXPECT_TRUE(window.timerRunning);
    if (c.before != "0") {
      EXPECT_EQ(window.fileNameBar, c.bar);
    }
    EXPECT_EQ(window.shownLines(), c.lines);
    EXPECT_TRUE(dialogs.shown.empty());
  }
}

TEST_F(MainWindow, EditorLeavingAMissingFileGivesTheNoticeAndEmptiesTheWindow) {
  state.MacroFile = macroFile();
  window.setLines({"Hallo"});
  window.editor = [&] { std::filesystem::remove(state.MacroFile); };
  const std::string gone = state.MacroFile;
  logic.editMacros();
  EXPECT_EQ(dialogs.texts(), Lines{"Die Datei " + gone + " existiert nicht mehr und kann nicht geladen werden!"});
  EXPECT_EQ(state.MacroFile, "0");
  EXPECT_EQ(window.fileNameBar, "");
  EXPECT_TRUE(window.lines_.empty());
  EXPECT_TRUE(window.timerRunning);
}

#ifndef _WIN32  // /proc is Linux's
TEST_F(MainWindow, TimerRunsAgainWhenReloadingAfterTheEditorFails) {
  // A file that exists but cannot be read, even by root.
  state.MacroFile = "/proc/self/mem";
  if (!std::filesystem::is_regular_file(state.MacroFile)) GTEST_SKIP() << "no /proc here";
  EXPECT_THROW(logic.editMacros(), FileError);
  EXPECT_TRUE(window.timerRunning);
}
#endif

TEST_F(MainWindow, TimerThatCannotRunAgainIsTheHandlersError) {
  // The system has no timer left: switching it on again fails as an error of the handler, which
  // the general error box shows; thrown from a destructor it would end the program.
  struct NoTimerLeft : test::FakeMainWindow {
    void setTimerRunning(bool running) override {
      if (running) throw KalvoxError(noTimerText());
      FakeMainWindow::setTimerRunning(false);
    }
  } starved;
  MainWindowLogic starvedLogic{state, starved, dialogs, windowSystem};
  state.MacroFile = "0";
  for (const auto& handler : std::vector<std::function<void()>>{[&] { starvedLogic.timerTick(); },
                                                               [&] { starvedLogic.editMacros(); }}) {
    try {
      handler();
      ADD_FAILURE() << "no error";
    } catch (const KalvoxError& error) {
      EXPECT_EQ(std::string(error.what()), noTimerText());
    }
  }
  // After an error of the handler's own, that error is the one reported.
  starved.editor = [] { throw FileError("Datei x kann nicht erstellt werden"); };
  try {
    starvedLogic.editMacros();
    ADD_FAILURE() << "no error";
  } catch (const KalvoxError& error) {
    EXPECT_EQ(std::string(error.what()), "Datei x kann nicht erstellt werden");
  }
}

// --- Foreground watch ---

TEST_F(MainWindow, TickParksAndBringsBackAndStartsTheTimerAgain) {
  logic.formShow(dataDir());
  // The timer fires once per start, so each tick has to start it again for the next.
  const auto tick = [&](const char* title) {
    windowSystem.title = title;
    window.timerRunning = false;
    logic.timerTick();
    EXPECT_TRUE(window.timerRunning) << title;
  };
  tick("Kalvox 5.2");  // the first tick finds the window itself in front
  EXPECT_EQ(state.OnScreen, 1);
  tick("Terminal");
  EXPECT_EQ((std::vector{window.left_, window.top_}), (std::vector{-5000, -5000}));
  tick("Ultima Online - Held");
  EXPECT_EQ((std::vector{window.left_, window.top_}), (std::vector{0, 0}));
}

// While the user switches windows the window manager leaves none in front for a moment: a tick
// that falls there leaves the window in place; no window in front at two ticks in a row parks it.
TEST_F(MainWindow, NoWindowInFrontParksOnlyWhenItLastsToTheNextTick) {
  logic.formShow(dataDir());
  const auto tick = [&](const char* title) {
    windowSystem.title = title;
    logic.timerTick();
    return std::vector{window.left_, window.top_};
  };
  const std::vector<std::int32_t> inPlace{0, 0}, parked{-5000, -5000};
  EXPECT_EQ(tick("Ultima Online - Held"), inPlace);
  EXPECT_EQ(tick(""), inPlace) << "a switch between windows";
  EXPECT_EQ(tick("Kalvox 5.2"), inPlace);
  EXPECT_EQ(tick(""), inPlace);
  EXPECT_EQ(tick(""), parked) << "no window in front for a whole tick";
  EXPECT_EQ(tick("Ultima Online - Held"), inPlace);
  EXPECT_EQ(tick("Terminal"), parked) << "another program parks it at once";
  EXPECT_EQ(tick(""), parked);
  EXPECT_EQ(tick("Ultima Online - Held"), inPlace);
}

// Today's clients keep the window on screen whatever their title; a browser tab that only names
// one parks it.
TEST_F(MainWindow, AClientInFrontKeepsTheWindowWhateverItsTitleAndABrowserTabParksIt) {
  logic.formShow(dataDir());
  const auto tick = [&](const TopLevelWindow& inFront) {
    windowSystem.foreground = inFront;
    windowSystem.title = inFront.title;
    logic.timerTick();
    return std::vector{window.left_, window.top_};
  };
  const std::vector<std::int32_t> inPlace{0, 0}, parked{-5000, -5000};
  const TopLevelWindow classicUO{5, "SDL_app", "", "[Razor] Held", "ClassicUO.exe"};
  EXPECT_EQ(tick(classicUO), inPlace);
  EXPECT_EQ(tick({6, "firefox", "Navigator", "ClassicUO - Download", "firefox"}), parked);
  EXPECT_EQ(tick(classicUO), inPlace);
  EXPECT_EQ(tick({5, "ClassicUO.bin.x86_64", "ClassicUO.bin.x86_64", "", "ClassicUO.bin.x86_64"}), inPlace)
      << "a client without a title yet is a window in front";
  EXPECT_EQ(tick({6, "SDL_app", "", "DOOM", "Doom.exe"}), parked);
}

// The rule file is read at the first tick and again when it changes; its bad lines are named
// once in a notice, its good ones serve the watch and the send.
TEST_F(MainWindow, ThePlayersRuleFileServesTheWatchAndTheSendAndItsBadLinesAreNamedOnce) {
  logic.formShow(dataDir());
  windowSystem.title = "Kalvox 5.2";
  logic.timerTick();
  const TopLevelWindow shard{15, "ShardFenster", "", "Mein Shard", "MeinShard.exe"};
  windowSystem.foreground = shard;
  windowSystem.title = shard.title;
  windowSystem.windows = {shard};
  logic.timerTick();
  EXPECT_EQ((std::vector{window.left_, window.top_}), (std::vector{-5000, -5000})) << "no rule yet";

  writeBytes(dataDir() + "Spielfenster.txt", "# mein Shard\nProgramm: MeinShard.exe\nTitel: Mein Shard\n");
  logic.timerTick();
  EXPECT_EQ((std::vector{window.left_, window.top_}), (std::vector{0, 0}));
  logic.timerTick();
  ASSERT_EQ(dialogs.shown.size(), 1u) << "named once, not at every tick";
  EXPECT_EQ(dialogs.shown[0].title, "Hinweis");
  EXPECT_NE(dialogs.shown[0].text.find("Spielfenster.txt, Zeile 3: ein Titel allein reicht nicht"), std::string::npos)
      << dialogs.shown[0].text;

  window.setLines({"Hallo"});
  window.selected = 0;
  logic.sendSelectedLine();
  EXPECT_EQ(windowSystem.received[15], (Lines{"<Escape>", "\x1b", "Hallo", "<Return>"}));
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

}  // namespace
}  // namespace kalvox::mainwindow
