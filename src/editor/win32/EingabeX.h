#pragma once
// The text entry dialog in Win32: the controls and their handlers, each handing its work to
// TextEntry.

#include <windows.h>

#include "AppState.h"
#include "Dialogs.h"
#include "TextEntry.h"
#include "Win32Chrome.h"
#include "Win32ToolBar.h"
#include "Win32Window.h"

class TMacrobearbeitung;

class TEingabe : public kalvox::win32ui::Win32Window {
 public:
  TEingabe(kalvox::AppState& state, kalvox::Dialogs& dialogs, TMacrobearbeitung& editor);
  ~TEingabe() override;

  // Shows the dialog modally over the editor and returns when it has closed.
  void showModal();

 private:
  void FormShow();
  void ToolButton1Click();
  void ToolButton2Click();
  void Edit1Paste();
  void Ausgabefunktion(int button);
  void Ausgabeverlassen(int button);

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void createControls();
  void makeFonts();
  void scaleToDpi() override;
  void layout() override;
  // Edit1's text as the bytes of a macro file line, or nothing when it holds a character the
  // file's code page lacks.
  std::optional<std::string> typedText() const;
  // Puts the bytes of a macro file line into Edit1.
  void setTypedText(const std::string& text);
  // Edit1's own procedure cuts a pasted text at its first line break; a paste (WM_PASTE from
  // Ctrl+V and the context menu, and Shift+Insert) goes to Edit1Paste instead.
  static LRESULT CALLBACK Edit1Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR self);

  kalvox::editor::TextEntry logic_;
  HWND owner_;
  bool closed_ = true;

  kalvox::win32ui::CaptionStrip Panel1;
  kalvox::win32ui::ToolBar ToolBar1;
  HWND StaticText1 = nullptr;
  HWND Edit1 = nullptr;
  HWND Label1 = nullptr;

  HFONT boldFont_ = nullptr;
};
