#pragma once
// The text entry dialog: the controls and their handlers, each handing its work to TextEntry.
// Qt runs every handler through the general error box, so no error unwinds through Qt's frames.

#include <QDialog>

#include "AppState.h"
#include "Dialogs.h"
#include "GeneralErrorBox.h"
#include "TextEntry.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TMacrobearbeitung;

namespace kalvox::ui {
class CaptionStrip;
class ToolBar;
class TypingLimit;
}

class TEingabe : public QDialog {
  Q_OBJECT

 public:
  TEingabe(kalvox::AppState& state, kalvox::Dialogs& dialogs, TMacrobearbeitung& editor, QWidget* parent = nullptr);

 protected:
  void setVisible(bool visible) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();
  void ToolButton1Click();
  void ToolButton2Click();
  void Ausgabefunktion(QObject* control);
  void Ausgabeverlassen(QObject* control);

  // Builds the controls the first time the dialog is shown; a session that never opens it
  // never pays for them.
  void buildControls();
  void createControls();
  // Runs a handler as Qt calls it: an error that escapes it goes to the general error box.
  template <class Handler>
  bool run(Handler&& handler) {
    return kalvox::handled(dialogs_, handler);
  }

  kalvox::Dialogs& dialogs_;
  kalvox::editor::TextEntry logic_;

  kalvox::ui::CaptionStrip* Panel1 = nullptr;
  kalvox::ui::ToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QLabel* StaticText1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* Label1 = nullptr;
  kalvox::ui::TypingLimit* typingLimit_ = nullptr;
};
