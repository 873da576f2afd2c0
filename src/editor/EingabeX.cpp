#include "EingabeX.h"

#include "MacrobearbeitungX.h"

TEingabe::TEingabe(kalvox::AppState&, kalvox::Dialogs& dialogs, TMacrobearbeitung& editor, QWidget* parent)
    : QDialog(parent), logic_(editor.logic(), dialogs) {}
