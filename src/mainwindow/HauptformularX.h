#pragma once
// The main window: a narrow always-on-top window with the hover caption strip, the tool bar,
// the file-name bar and the list of the current macro file's lines. Each handler calls one
// operation of MainWindowLogic; the window is the controls that logic works on. Qt runs every
// handler through the general error box, so no error unwinds through Qt's frames.

#include <QButtonGroup>
#include <QDialog>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "AppState.h"
#include "CaptionStrip.h"
#include "Dialogs.h"
#include "FrameGeometry.h"
#include "GeneralErrorBox.h"
#include "MainWindowControls.h"
#include "MainWindowLogic.h"
#include "PaintedList.h"
#include "Panel.h"
#include "ToolButtons.h"
#include "WindowSystem.h"

class THauptformular : public QWidget, private kalvox::mainwindow::MainWindowControls {
  Q_OBJECT

 public:
  THauptformular(kalvox::AppState& state, kalvox::Dialogs& dialogs, kalvox::WindowSystem& windowSystem,
                 QWidget* parent = nullptr);

  // The macro editor, shown modally by ToolButton1; created after this window.
  void setEditor(QDialog* editor) { Macrobearbeitung = editor; }
  // Empties the file-name bar and the list (the editor does so when the macro file is gone).
  void emptyFileAndList() { logic_.emptyFileAndList(); }
  kalvox::ui::FrameGeometry& frame() { return frame_; }
  // The session ends under the program (logging out, shutting down): the settings are stored as
  // on every close, and an error shows in the general error box.
  void QueryEndSession();

  // Controls, named as the window's designer named them.
  kalvox::ui::CaptionStrip* Panel1;
  kalvox::ui::ToolBar* ToolBar1;
  QToolButton* ToolButton1;
  QWidget* ToolButton101;
  QToolButton* ToolButton3;
  QWidget* ToolButton102;
  QToolButton* ToolButton4;
  QToolButton* ToolButton5;
  QWidget* ToolButton103;
  QToolButton* ToolButton6;
  QToolButton* ToolButton7;
  QToolButton* ToolButton8;
  QWidget* ToolButton104;
  QToolButton* ToolButton9;
  QToolButton* ToolButton10;
  QWidget* Panel2;
  kalvox::ui::Panel* Panel3;
  kalvox::ui::PaintedList* ListBox1;
  QTimer* Timer1;

  // Handlers.
  void FormShow();
  void FormCloseQuery(QCloseEvent* event);
  void FormResize();
  void ToolButton1Click();
  void ToolButton3Click();
  void ToolButton4Click();
  void ToolButton5Click();
  void ToolButton9Click();
  void ToolButton10Click();
  void ListBox1DblClick();
  void ListBox1DrawItem(QPainter& painter, int index, const QRect& rect, bool selected);
  void Ausgabefunktion(QObject* control);
  void Ausgabeverlassen(QObject* control);
  void Timer1Timer();
  void Macrosladen();

 protected:
  void setVisible(bool visible) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void createControls();
  void wireHandlers();
  // Runs a handler as Qt calls it: an error that escapes it goes to the general error box.
  template <class Handler>
  bool run(Handler&& handler) {
    return kalvox::handled(dialogs_, handler);
  }
  // A handler as a slot for Qt.
  auto slot(void (THauptformular::*handler)()) {
    return [this, handler] { run([&] { (this->*handler)(); }); };
  }

  // MainWindowControls: what the logic uses of this window.
  std::int32_t left() const override;
  std::int32_t top() const override;
  void setLeft(std::int32_t left) override;
  void setTop(std::int32_t top) override;
  kalvox::WindowState state() const override;
  std::int32_t width() const override;
  std::int32_t height() const override;
  void setWidth(std::int32_t width) override;
  void setHeight(std::int32_t height) override;
  kalvox::mainwindow::ScreenLayout screens() const override;
  void setFileNameBar(const std::string& text) override;
  void setLines(kalvox::LineList lines) override;
  const kalvox::LineList& lines() const override;
  int selectedIndex() const override;
  void setSelectedIndex(int index) override;
  kalvox::View view() const override;
  kalvox::mainwindow::OutputMode outputMode() const override;
  void setTimerRunning(bool running) override;
  void showEditor() override;
  void showSendProblem(const std::string& brief) override;

  kalvox::Dialogs& dialogs_;
  kalvox::ui::FrameGeometry frame_;
  kalvox::mainwindow::MainWindowLogic logic_;
  QDialog* Macrobearbeitung = nullptr;
  bool shown_ = false;
};
