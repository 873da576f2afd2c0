#pragma once
// The macro editor window in Win32: the controls and their handlers, each handing its work to
// MacroEditor and then showing the editor's state.

#include <windows.h>

#include <functional>

#include "AppState.h"
#include "Dialogs.h"
#include "MacroEditor.h"
#include "Win32Chrome.h"
#include "Win32DragList.h"
#include "Win32ToolBar.h"
#include "Win32Window.h"

class TEingabe;

class TMacrobearbeitung : public kalvox::win32ui::Win32Window {
 public:
  TMacrobearbeitung(kalvox::AppState& state, kalvox::Dialogs& dialogs, HWND owner);
  ~TMacrobearbeitung() override;

  // The entry dialog, created after the editor.
  void setEingabe(TEingabe* eingabe) { eingabe_ = eingabe; }
  // Set by the main window: empties its file-name bar Panel3 and its list ListBox1.
  std::function<void()> emptyMainWindow;

  kalvox::editor::MacroEditor& logic() { return logic_; }

  // Shows the editor modally over the main window and returns when it has closed.
  void showModal();

  // Command ids of the tool buttons: the number in the button's name.
  static constexpr int kFirstButton = 1;
  static constexpr int kLastButton = 10;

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
  bool ListBox1DragOver(HWND sender, HWND source, POINT point);
  bool ListBox2DragOver(HWND sender, HWND source, POINT point);
  void ListBox1DragDrop(HWND sender, HWND source, POINT point);
  void ListBox2DragDrop(HWND sender, HWND source, POINT point);
  void ListBox1DrawItem(const DRAWITEMSTRUCT& item);
  void ListBox2DrawItem(const DRAWITEMSTRUCT& item);
  void Ausgabefunktion1(int button);
  void Ausgabefunktion2(int button);
  void Ausgabefunktion3(int button);
  void Ausgabeverlassen1(int button);
  void Ausgabeverlassen2(int button);
  void Ausgabeverlassen3(int button);

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void createControls();
  void makeFonts();
  void scaleToDpi() override;
  void layout() override;
  void command(int id);
  HWND listBox(kalvox::editor::ListKind kind) const;
  kalvox::editor::ListKind kindOf(HWND list) const;
  void followChange(kalvox::editor::ListKind kind, const kalvox::editor::ListChange& change);
  // Hands the lists' selections to the logic before a handler runs, and shows the logic's
  // caption and selections after it, also when it ended in an error.
  class Handling;

  kalvox::editor::MacroEditor logic_;
  TEingabe* eingabe_ = nullptr;
  HWND owner_;
  bool closed_ = true;

  kalvox::win32ui::CaptionStrip Panel1;
  kalvox::win32ui::ToolBar ToolBar1;
  kalvox::win32ui::Panel Panel2;
  kalvox::win32ui::CaptionStrip Panel3;
  kalvox::win32ui::ToolBar ToolBar2;
  HWND ListBox1 = nullptr;
  kalvox::win32ui::Panel Panel4;
  kalvox::win32ui::CaptionStrip Panel5;
  kalvox::win32ui::ToolBar ToolBar3;
  HWND ListBox2 = nullptr;
  kalvox::win32ui::DragLists dragLists_;

  HFONT boldFont_ = nullptr;
  HFONT listFont_ = nullptr;
};
