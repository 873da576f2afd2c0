// Hosts the macro editor and its entry dialog without the main window, for the end-to-end
// drag test: shows the editor on the macro file named by the first argument ("0" for none)
// and ends when the editor closes.

#include "DataFolder.h"
#include "EingabeX.h"
#include "KalvoxApplication.h"
#include "MacrobearbeitungX.h"
#include "QtDialogs.h"

int main(int argc, char* argv[]) {
  kalvox::ui::QtDialogs dialogs;
  kalvox::ui::KalvoxApplication application(argc, argv, dialogs);
  kalvox::ui::loadGermanTranslations(application);

  kalvox::AppState state;
  state.Hauptformular.DataDir = kalvox::dataDirectory();
  state.Hauptformular.MacroFile = argc > 1 ? argv[1] : "0";
  TMacrobearbeitung editor(state, dialogs);
  TEingabe eingabe(state, dialogs, editor);
  editor.setEingabe(&eingabe);
  editor.exec();
  return 0;
}
