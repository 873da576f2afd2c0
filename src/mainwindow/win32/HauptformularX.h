#pragma once
// The main window in Win32: a narrow always-on-top window with its own task-bar button, the
// hover caption strip, the tool bar, the file-name bar and the painted list of the current macro
// file's lines. Each handler calls one operation of MainWindowLogic; the window is the controls
// that logic works on.

#include <windows.h>

#include <functional>

#include "AppState.h"
#include "Dialogs.h"
#include "MainWindowControls.h"
#include "MainWindowLogic.h"
#include "Win32Chrome.h"
#include "Win32ToolBar.h"
#include "Win32Window.h"
#include "WindowSystem.h"

class THauptformular : public kalvox::win32ui::Win32Window, private kalvox::mainwindow::MainWindowControls {
 public:
  THauptformular(kalvox::AppState& state, kalvox::Dialogs& dialogs, kalvox::WindowSystem& windowSystem);
  ~THauptformular() override;

  // Shows the macro editor modally; set once the editor exists.
  void setEditor(std::function<void()> showModal) { Macrobearbeitung = std::move(showModal); }
  // Empties the file-name bar and the list (the editor does so when the macro file is gone).
  void emptyFileAndList() { logic_.emptyFileAndList(); }

  // Program start: the start-up sequence, then the window shown as the process's start-up show
  // command asks (minimised without activation, maximised, or normally).
  void showAtStartup(int showCommand);

  // Command ids of the tool buttons: the number in the button's name.
  enum Button { kToolButton1 = 1, kToolButton3 = 3, kToolButton4, kToolButton5, kToolButton6, kToolButton7,
                kToolButton8, kToolButton9, kToolButton10 };

 private:
  // Handlers.
  void FormShow();
  void FormCloseQuery(bool& canClose);
  void FormResize();
  void ToolButton1Click();
  void ToolButton3Click();
  void ToolButton4Click();
  void ToolButton5Click();
  void ToolButton9Click();
  void ToolButton10Click();
  void ListBox1DblClick();
  void ListBox1DrawItem(const DRAWITEMSTRUCT& item);
  void Ausgabefunktion(int button);
  void Ausgabeverlassen(int button);
  void Timer1Timer();

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void createControls();
  void makeFonts();
  void scaleToDpi() override;
  void layout() override;
  void command(int id, int code);

  // MainWindowControls: what the logic uses of this window. Positions and sizes are the outer
  // frame's; while the window is minimised or maximised they are those of its normal frame.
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

  RECT frame() const;
  void setFrame(const RECT& frame);
  void parkOutOfSightUnderWine(const RECT& frame);
  WINDOWPLACEMENT placementWithNormalFrame(const RECT& frame) const;

  kalvox::mainwindow::MainWindowLogic logic_;
  std::function<void()> Macrobearbeitung;
  kalvox::LineList lines_;
  bool sizingByProgram_ = false;
  // Under Wine: minimised because its frame lies off the screens (see parkOutOfSightUnderWine).
  bool parkedOutOfSight_ = false;

  // Controls, named as the window's designer named them.
  kalvox::win32ui::CaptionStrip Panel1;
  kalvox::win32ui::ToolBar ToolBar1;
  kalvox::win32ui::Panel Panel3;
  HWND ListBox1 = nullptr;

  HFONT boldFont_ = nullptr;
  HFONT listFont_ = nullptr;
};
