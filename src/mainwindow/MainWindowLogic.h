#pragma once
// What the main window does, without a window: start-up and close with the options file, view
// loading, sending the chosen line, the editor sequence and the foreground watch's tick. Each
// handler of the window calls one operation. Errors escape to the general error box.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "AppState.h"
#include "ChatAfterEnter.h"
#include "ClientRulesFile.h"
#include "Dialogs.h"
#include "MainWindowControls.h"
#include "WindowSystem.h"

namespace kalvox::mainwindow {

// The least outer size; smaller sizes are raised to it after every size change.
inline constexpr std::int32_t kMinimumWidth = 301;
inline constexpr std::int32_t kMinimumHeight = 175;

class MainWindowLogic {
 public:
  MainWindowLogic(HauptformularState& state, MainWindowControls& window, Dialogs& dialogs, WindowSystem& windowSystem);

  // FormShow: applies the stored position and size, chooses the stored macro file and loads
  // the view. dataDir is the data folder, ending in its separator.
  void formShow(const std::string& dataDir);
  // FormCloseQuery: writes the settings the window holds (see the .cpp): the five of them once
  // the start-up has run in full, none while it is still running. When one cannot be written
  // this raises the error (naming the options file and the reason) and the window must stay open.
  void formCloseQuery();
  // FormResize: raises the outer size to the least one.
  void formResize();

  // Macrosladen: the list holds the current view's lines of the macro file, the first selected.
  void Macrosladen();
  // ToolButton4Click, ToolButton5Click: reloads the view that is now current, if a file is chosen.
  void switchView();
  // ListBox1DblClick: sends the selected line as the view and the output mode say.
  void sendSelectedLine();
  // ToolButton3Click: asks the client to open its sound window.
  void openSoundWindow();
  // ToolButton1Click: timer off, the modal editor, then show what MacroFile names now, timer on.
  void editMacros();
  // Timer1Timer: one tick of the foreground watch. No window in front counts only when it lasts
  // to the next tick (see the .cpp).
  void timerTick();

  // What the editor calls when it finds the macro file missing: empty file-name bar and list.
  void emptyFileAndList();

 private:
  std::int32_t readNumber(std::string_view key);
  // Sends the text to the client and shows in the window whether it went out whole.
  void send(std::string text);
  void keepOnScreen();
  // Shows the file MacroFile names and loads its view, or, when it no longer exists, the notice
  // and no file at all.
  void showChosenFile();
  // Reads the player's rule file again when it changed; a file read again that holds bad lines
  // is reported in a notice. The send and the tick call it before they look for the client.
  void refreshClientRules();
  // The built-in rules and the player's, as last read.
  const ClientMatcher& clientMatcher() const;

  HauptformularState& state_;
  MainWindowControls& window_;
  Dialogs& dialogs_;
  WindowSystem& windowSystem_;
  // Whether the last tick found no window (or no title) in front.
  bool nothingInFrontLastTick_ = false;

  // The settings the window holds a value for, which a close may store in place of the file's.
  struct HeldSettings {
    bool x = false, y = false, width = false, height = false, macroFile = false;
  };
  // Whether formShow has returned (also with an error): until then a close stores nothing.
  bool startUpOver_ = false;
  HeldSettings held_;
  // The player's rules, from the data folder once the window has been shown.
  std::optional<ClientRulesFile> clientRules_;
  // The clients' own chat settings, read again when their files change.
  ClientChatSettings chatSettings_;
};

}  // namespace kalvox::mainwindow
