#include "MacrobearbeitungX.h"

#include "EingabeX.h"

TMacrobearbeitung::TMacrobearbeitung(kalvox::AppState& state, kalvox::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), logic_(state, dialogs) {
  logic_.emptyMainWindow = [this] {
    if (emptyMainWindow) emptyMainWindow();
  };
}

void TMacrobearbeitung::setEingabe(TEingabe* eingabe) { eingabe_ = eingabe; }
