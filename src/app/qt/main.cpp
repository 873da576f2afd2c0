// The Linux program: starts Qt, creates the three windows once in their fixed order (main
// window, macro editor, entry dialog), shows the main window and runs until it has closed or the
// session has ended.
//
// A start-up show command (minimised or maximised) has no counterpart on Linux; the window
// manager decides, and the main window starts shown normally.

#include <cstdlib>
#include <memory>

#include <QTimer>

#include "EingabeX.h"
#include "HauptformularX.h"
#include "KalvoxApplication.h"
#include "MacrobearbeitungX.h"
#include "Pictures.h"
#include "QtDialogs.h"
#include "WindowLink.h"

int main(int argc, char* argv[]) {
  // Window positions, the foreground watch and typing into the client need X11; under Wayland
  // the program runs through XWayland.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "xcb", 1);

  kalvox::ui::QtDialogs dialogs;
  kalvox::ui::KalvoxApplication application(argc, argv);
  kalvox::ui::loadGermanTranslations(application);
  QApplication::setApplicationName(QStringLiteral("Kalvox"));
  QApplication::setWindowIcon(kalvox::ui::programIcon());

  const auto link = kalvox::ui::connectWindowSystem();
  kalvox::AppState state;

  // The first window created is the main window: it carries the task-bar entry, and closing it
  // ends the program.
  auto Hauptformular = std::make_unique<THauptformular>(state, dialogs, *link.windowSystem);
  link.placeFramesDirectly(Hauptformular->frame());
  auto Macrobearbeitung = std::make_unique<TMacrobearbeitung>(state, dialogs, Hauptformular.get());
  auto Eingabe = std::make_unique<TEingabe>(state, dialogs, *Macrobearbeitung, Hauptformular.get());
  Macrobearbeitung->setEingabe(Eingabe.get());
  Macrobearbeitung->emptyMainWindow = [&] { Hauptformular->emptyFileAndList(); };
  Hauptformular->setEditor(Macrobearbeitung.get());
  // Logging out, shutting down or a closing terminal store the settings as every close does.
  application.whenSessionEnds([&] { Hauptformular->QueryEndSession(); });

  // Shown from the event loop, so that all the start-up does, its notices included, runs inside it
  // and a signal that ends the session meanwhile ends the program.
  QTimer::singleShot(0, Hauptformular.get(), [&] { Hauptformular->show(); });
  const int result = QApplication::exec();
  // The windows are destroyed with the program, the dialogs before the window that owns them.
  Eingabe.reset();
  Macrobearbeitung.reset();
  Hauptformular.reset();
  return result;
}
