#pragma once
// The macro editor window: the controls and their handlers, each handing its work to
// MacroEditor and then showing the editor's state. Qt runs every handler through the general
// error box, so no error unwinds through Qt's frames.

#include <QDialog>
#include <QPoint>
#include <functional>

#include "AppState.h"
#include "Dialogs.h"
#include "GeneralErrorBox.h"
#include "MacroEditor.h"

class QPainter;
class QToolButton;
class TEingabe;

namespace kalvox::ui {
class CaptionStrip;
class DraggableList;
class Panel;
class ToolBar;
}  // namespace kalvox::ui

class TMacrobearbeitung : public QDialog {
  Q_OBJECT

 public:
  TMacrobearbeitung(kalvox::AppState& state, kalvox::Dialogs& dialogs, QWidget* parent = nullptr);

  // The entry dialog, created after the editor.
  void setEingabe(TEingabe* eingabe);
  // Set by the main window: empties its file-name bar Panel3 and its list ListBox1.
  std::function<void()> emptyMainWindow;

  kalvox::editor::MacroEditor& logic() { return logic_; }

 protected:
  void setVisible(bool visible) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();
  void FormCloseQuery(bool& canClose);
  void ToolButton10Click();
  void ToolButton1Click();
  void ToolButton2Click();
  void ToolButton3Click();
  void ToolButton4Click();
  void ToolButton5Click();
  void ToolButton6Click();
  void ToolButton7Click();
  void ToolButton8Click();
  void ToolButton9Click();
  bool ListBox1DragOver(kalvox::ui::DraggableList* sender, kalvox::ui::DraggableList* source, QPoint point);
  bool ListBox2DragOver(kalvox::ui::DraggableList* sender, kalvox::ui::DraggableList* source, QPoint point);
  void ListBox1DragDrop(kalvox::ui::DraggableList* sender, kalvox::ui::DraggableList* source, QPoint point);
  void ListBox2DragDrop(kalvox::ui::DraggableList* sender, kalvox::ui::DraggableList* source, QPoint point);
  void ListBox1DrawItem(QPainter& painter, int index, const QRect& rect, bool selected);
  void ListBox2DrawItem(QPainter& painter, int index, const QRect& rect, bool selected);
  void Ausgabefunktion1(QObject* control);
  void Ausgabefunktion2(QObject* control);
  void Ausgabefunktion3(QObject* control);
  void Ausgabeverlassen1(QObject* control);
  void Ausgabeverlassen2(QObject* control);
  void Ausgabeverlassen3(QObject* control);

  // Builds the controls the first time the window is shown; a session that never opens the
  // editor never pays for them.
  void buildControls();
  void createControls();
  void connectHandlers();
  kalvox::ui::DraggableList* listBox(kalvox::editor::ListKind kind) const;
  kalvox::editor::ListKind kindOf(const kalvox::ui::DraggableList* list) const;
  void followChange(kalvox::editor::ListKind kind, const kalvox::editor::ListChange& change);
  // Hands the lists' selections to the logic before a handler runs, and shows the logic's
  // caption and selections after it, also when it ended in an error.
  class Handling;
  // Runs a handler as Qt calls it: an error that escapes it goes to the general error box.
  template <class Handler>
  bool run(Handler&& handler) {
    return kalvox::handled(dialogs_, handler);
  }

  kalvox::Dialogs& dialogs_;
  kalvox::editor::MacroEditor logic_;
  TEingabe* eingabe_ = nullptr;

  kalvox::ui::CaptionStrip* Panel1 = nullptr;
  kalvox::ui::ToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton10 = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QToolButton* ToolButton3 = nullptr;
  kalvox::ui::Panel* Panel2 = nullptr;
  kalvox::ui::CaptionStrip* Panel3 = nullptr;
  kalvox::ui::ToolBar* ToolBar2 = nullptr;
  QToolButton* ToolButton4 = nullptr;
  QToolButton* ToolButton5 = nullptr;
  QToolButton* ToolButton6 = nullptr;
  kalvox::ui::DraggableList* ListBox1 = nullptr;
  kalvox::ui::Panel* Panel4 = nullptr;
  kalvox::ui::CaptionStrip* Panel5 = nullptr;
  kalvox::ui::ToolBar* ToolBar3 = nullptr;
  QToolButton* ToolButton7 = nullptr;
  QToolButton* ToolButton8 = nullptr;
  QToolButton* ToolButton9 = nullptr;
  kalvox::ui::DraggableList* ListBox2 = nullptr;
};
