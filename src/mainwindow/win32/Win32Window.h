#pragma once
// A window of the program in Win32. Its window procedure hands every message to the object; an
// error that escapes a handler ends only the handling of that message and is shown in the
// general error box, and the program goes on.

#include <windows.h>

#include <exception>
#include <string>

#include "Dialogs.h"

namespace kalvox::win32ui {

class Win32Window {
 public:
  explicit Win32Window(Dialogs& dialogs) : dialogs_(dialogs) {}
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  HWND handle() const { return window_; }
  // The dpi of the monitor the window stands on.
  UINT dpi() const { return dpi_; }
  // A length at 96 dpi, scaled for the window's monitor.
  int px(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), 96); }

 protected:
  // Creates the window hidden, with a client area of the size given at 96 dpi.
  void create(const char* className, DWORD exStyle, DWORD style, HWND owner, const std::string& title,
              int clientWidth, int clientHeight);

  virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window_, message, wParam, lParam);
  }
  // Runs one handler of the window: an error that escapes it shows in the general error box.
  // True when the handler ended normally.
  template <class Handler>
  bool handled(Handler&& handler) {
    try {
      handler();
      return true;
    } catch (const std::exception& error) {
      showGeneralError(error.what());
    } catch (...) {
      showGeneralError(nullptr);
    }
    return false;
  }
  void showGeneralError(const char* text);
  // The outer size for a client area of this size at 96 dpi, for the window's styles and dpi.
  SIZE outerSizeFor(int clientWidth, int clientHeight) const;
  void setDpi(UINT dpi) { dpi_ = dpi; }
  // WM_DPICHANGED: the window takes the new dpi, makes its fonts and pictures anew, takes the
  // place and size Windows suggests on the new monitor and lays its controls out again.
  LRESULT followDpiChange(WPARAM wParam, LPARAM lParam);
  virtual void scaleToDpi() = 0;
  virtual void layout() = 0;

  Dialogs& dialogs_;

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  UINT dpi_ = 96;
};

// Centres a window on the monitor it stands on (or the primary one), frame included.
void centreOnScreen(HWND window);

}  // namespace kalvox::win32ui
