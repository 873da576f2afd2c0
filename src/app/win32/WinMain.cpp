// The Windows program: creates the three windows once in their fixed order (main window, macro
// editor, entry dialog), shows the main window as the start-up show command asks and handles
// messages until it has closed.

#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "AppState.h"
#include "PlatformWindowSystem.h"
#include "Win32Dialogs.h"
#include "editor/win32/EingabeX.h"
#include "editor/win32/MacrobearbeitungX.h"
#include "mainwindow/win32/HauptformularX.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  kalvox::win32ui::Win32Dialogs dialogs;
  try {
    const auto windowSystem = kalvox::makePlatformWindowSystem();
    kalvox::AppState state;

    // The first window created is the main window: it carries the task-bar button, and closing
    // it ends the program.
    auto Hauptformular = std::make_unique<THauptformular>(state, dialogs, *windowSystem);
    auto Macrobearbeitung = std::make_unique<TMacrobearbeitung>(state, dialogs, Hauptformular->handle());
    auto Eingabe = std::make_unique<TEingabe>(state, dialogs, *Macrobearbeitung);
    Macrobearbeitung->setEingabe(Eingabe.get());
    Macrobearbeitung->emptyMainWindow = [&] { Hauptformular->emptyFileAndList(); };
    Hauptformular->setEditor([&] { Macrobearbeitung->showModal(); });

    Hauptformular->showAtStartup(showCommand);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    // The windows are destroyed with the program, the dialogs before the window that owns them.
    Eingabe.reset();
    Macrobearbeitung.reset();
    Hauptformular.reset();
    return static_cast<int>(message.wParam);
  } catch (const std::exception& error) {
    dialogs.showMessage(kalvox::generalErrorBox(error.what()));
    return 1;
  }
}
