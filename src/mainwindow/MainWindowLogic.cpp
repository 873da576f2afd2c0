#include "MainWindowLogic.h"

#include "DataFolder.h"
#include "ErrorTexts.h"
#include "FileSystem.h"
#include "KalvoxError.h"
#include "LineFile.h"
#include "MainWindowTexts.h"
#include "Options.h"
#include "ScreenPlacement.h"
#include "ForegroundWatch.h"
#include "SendToUO.h"

namespace kalvox::mainwindow {
namespace {

// Runs work with the timer switched off and switches it on again at the end, also when the work
// ends in an error: the timer runs at all times except while the editor is open. Switching it on
// fails when the system has no timer left; that is an error of the handler like any other, so it
// is raised here and never from a destructor, where it would end the program. After an error of
// the work, that error is the one reported.
template <class Work>
void withTimerOff(MainWindowControls& window, Work&& work) {
  window.setTimerRunning(false);
  try {
    work();
  } catch (...) {
    try {
      window.setTimerRunning(true);
    } catch (...) {
      // the work's error goes on
    }
    throw;
  }
  window.setTimerRunning(true);
}

}  // namespace

MainWindowLogic::MainWindowLogic(HauptformularState& state, MainWindowControls& window, Dialogs& dialogs,
                                 WindowSystem& windowSystem)
    : state_(state), window_(window), dialogs_(dialogs), windowSystem_(windowSystem) {}

void MainWindowLogic::formShow(const std::string& dataDir) {
  startUpOver_ = false;
  held_ = {};
  struct OverOnReturn {
    bool& over;
    ~OverOnReturn() { over = true; }
  } overOnReturn{startUpOver_};

  state_.DataDir = dataDir;
  ensureDataFolder(dataDir);
  window_.setLeft(readNumber(key::X));
  held_.x = true;
  window_.setTop(readNumber(key::Y));
  held_.y = true;
  state_.SavedLeft = window_.left();
  state_.SavedTop = window_.top();
  window_.setWidth(readNumber(key::Breite));
  formResize();
  held_.width = true;
  window_.setHeight(readNumber(key::Hoehe));
  formResize();
  held_.height = true;
  keepOnScreen();

  state_.MacroFile = optionen_laden(dataDir, key::Dateiname);
  held_.macroFile = true;
  if (hasMacroFile(state_)) showChosenFile();
  window_.setTimerRunning(true);
}

std::int32_t MainWindowLogic::readNumber(std::string_view key) {
  // A setting that is not a number is reported, but counts as 0 and the start-up goes on, so the
  // file name is still read and the next close does not store an empty one.
  const std::string value = optionen_laden(state_.DataDir, key);
  try {
    return toInteger(value);
  } catch (const KalvoxError& error) {
    dialogs_.showMessage(generalErrorBox(error.what()));
    return 0;
  }
}

void MainWindowLogic::keepOnScreen() {
  const Rect frame{window_.left(), window_.top(), window_.width(), window_.height()};
  const Rect placed = placeOnScreen(frame, window_.screens());
  if (placed.left == frame.left && placed.top == frame.top) return;
  window_.setLeft(placed.left);
  window_.setTop(placed.top);
  state_.SavedLeft = placed.left;
  state_.SavedTop = placed.top;
}

// What a close stores depends on how far the start-up got:
// - While it runs (a signal or the end of the session comes while one of its boxes waits for the
//   user), the window holds at most what it read from the file, some of it not applied yet: it
//   stores nothing, and the file stays as it was, byte for byte.
// - Once it has run in full, all five settings. A stored value that was no number counts as 0 and
//   is replaced too: the user has been told, and the window stands where they left it.
// - When an error cut it short (the file could not be read for a moment), only the settings it
//   read before; the others keep their stored values, which the window never had, and so does
//   the macro file unless the user opens one in the editor.
void MainWindowLogic::formCloseQuery() {
  if (!startUpOver_) return;
  // While parked off screen the window belongs where the watch will bring it back.
  const bool parked = state_.OnScreen == 0;
  const std::int32_t left = parked ? state_.SavedLeft : window_.left();
  const std::int32_t top = parked ? state_.SavedTop : window_.top();
  const auto store = [this](bool held, std::string_view key, const std::string& value) {
    if (held) Optionen_speichern(state_.DataDir, key, value);
  };
  try {
    store(held_.x, key::X, std::to_string(left));
    store(held_.y, key::Y, std::to_string(top));
    store(held_.width, key::Breite, std::to_string(window_.width()));
    store(held_.height, key::Hoehe, std::to_string(window_.height()));
    store(held_.macroFile, key::Dateiname, state_.MacroFile);
  } catch (const FileError& error) {
    throw FileError(settingsNotWrittenText(fs::absolutePath(optionsFilePath(state_.DataDir)), error.what()));
  }
}

void MainWindowLogic::formResize() {
  if (window_.width() < kMinimumWidth) window_.setWidth(kMinimumWidth);
  if (window_.height() < kMinimumHeight) window_.setHeight(kMinimumHeight);
}

void MainWindowLogic::Macrosladen() {
  window_.setLines({});
  const LineList fileLines = LoadMacroLines(state_.MacroFile);
  window_.setLines(viewLines(fileLines, window_.view()));
  window_.setSelectedIndex(0);
}

void MainWindowLogic::switchView() {
  if (hasMacroFile(state_)) Macrosladen();
}

void MainWindowLogic::sendSelectedLine() {
  const std::string_view line = window_.lines().at(window_.selectedIndex());
  send(outgoingText(line, window_.view(), window_.outputMode()));
}

void MainWindowLogic::openSoundWindow() { send(std::string(kSoundWindowCommand)); }

void MainWindowLogic::send(std::string text) {
  window_.showSendProblem({});
  refreshClientRules();
  const std::optional<bool> player = clientRules_ ? clientRules_->chatAfterEnter() : std::nullopt;
  const SendReport report =
      SendToUO(std::move(text), windowSystem_, dialogs_, clientMatcher(), chatAfterEnterFrom(chatSettings_, player));
  window_.showSendProblem(report.brief);
}

void MainWindowLogic::refreshClientRules() {
  if (state_.DataDir.empty()) return;
  if (!clientRules_) clientRules_.emplace(state_.DataDir);
  if (clientRules_->refresh() && !clientRules_->problems().empty()) {
    dialogs_.showMessage(clientRulesNotice(clientRules_->problems()));
  }
}

const ClientMatcher& MainWindowLogic::clientMatcher() const {
  return clientRules_ ? clientRules_->matcher() : ClientMatcher::builtIn();
}

void MainWindowLogic::editMacros() {
  withTimerOff(window_, [this] {
    window_.showEditor();
    if (hasMacroFile(state_)) showChosenFile();
    // A file shown now is one the user chose, to be stored even if the start-up never read one.
    if (hasMacroFile(state_)) held_.macroFile = true;
  });
}

void MainWindowLogic::showChosenFile() {
  window_.setFileNameBar(fileNamePart(state_.MacroFile));
  if (fs::isFile(state_.MacroFile)) {
    Macrosladen();
    return;
  }
  dialogs_.showMessage(missingMacroFileNotice(state_.MacroFile));
  state_.MacroFile = std::string(kNoMacroFile);
  emptyFileAndList();
}

// When the user switches windows, the window manager takes the focus from one window before it
// gives it to the next, and for that moment none is in front. A tick that fell there parked the
// main window the user was just clicking, and the click went to the desktop. So no window in
// front parks the main window only when it is still so at the next tick.
void MainWindowLogic::timerTick() {
  withTimerOff(window_, [this] {
    const TopLevelWindow inFront = windowSystem_.foregroundWindow();
    refreshClientRules();
    const bool found = keepsMainWindowOnScreen(inFront, clientMatcher());
    const bool nothingInFront = inFront.title.empty() && !found;
    const bool passing = nothingInFront && !nothingInFrontLastTick_;
    nothingInFrontLastTick_ = nothingInFront;
    if (!passing) watchTickWith(found, window_, state_);
  });
}

void MainWindowLogic::emptyFileAndList() {
  window_.setFileNameBar({});
  window_.setLines({});
}

}  // namespace kalvox::mainwindow
