#pragma once
// The macro editor window: a thin layer over MacroEditor.

#include <QDialog>
#include <functional>

#include "AppState.h"
#include "Dialogs.h"
#include "MacroEditor.h"

class TEingabe;

class TMacrobearbeitung : public QDialog {
  Q_OBJECT

 public:
  TMacrobearbeitung(kalvox::AppState& state, kalvox::Dialogs& dialogs, QWidget* parent = nullptr);

  // The entry dialog, created after the editor.
  void setEingabe(TEingabe* eingabe);
  // Set by the main window: empties its file-name bar Panel3 and its list ListBox1.
  std::function<void()> emptyMainWindow;

  kalvox::editor::MacroEditor& logic() { return logic_; }

 private:
  kalvox::editor::MacroEditor logic_;
  TEingabe* eingabe_ = nullptr;
};
