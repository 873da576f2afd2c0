#pragma once
// The text entry dialog: a thin layer over TextEntry.

#include <QDialog>

#include "AppState.h"
#include "Dialogs.h"
#include "TextEntry.h"

class TMacrobearbeitung;

class TEingabe : public QDialog {
  Q_OBJECT

 public:
  TEingabe(kalvox::AppState& state, kalvox::Dialogs& dialogs, TMacrobearbeitung& editor, QWidget* parent = nullptr);

 private:
  kalvox::editor::TextEntry logic_;
};
