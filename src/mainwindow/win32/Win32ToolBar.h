#pragma once
// A tool bar of picture buttons from comctl32: plain and grouped check buttons, separators, no
// text and no tool tips. The pointer entering and leaving a button is reported through the hot
// item, so the window can show the button's hint in its caption strip.

#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "PictureStrips.h"

namespace kalvox::win32ui {

class ToolBar {
 public:
  enum class Kind { Button, CheckGroup };

  // The buttons are buttonWidth x buttonHeight with pictures of the strip (sizes at 96 dpi).
  void create(HWND parent, int id, look::Strip strip, int buttonWidth, int buttonHeight, UINT dpi);
  HWND handle() const { return window_; }

  // A button whose click arrives as WM_COMMAND with the command id.
  void addButton(int command, int picture, Kind kind = Kind::Button, bool down = false);
  void addSeparator(int width);
  bool isDown(int command) const;

  // The pointer entered a button, or left one (the command ids of the buttons).
  std::function<void(int command)> pointerEntered;
  std::function<void(int command)> pointerLeft;
  // The parent hands its WM_NOTIFY here; true when it was this tool bar's.
  bool notify(const NMHDR& header);

  void setDpi(UINT dpi);

 private:
  void loadPictures();

  HWND window_ = nullptr;
  look::Strip strip_ = look::Strip::MainWindow;
  int buttonWidth_ = 0;
  int buttonHeight_ = 0;
  UINT dpi_ = 96;
  HIMAGELIST pictures_ = nullptr;
};

// The image strip for a window at a dpi: the one rendered for the highest dpi not above it.
HIMAGELIST loadPictureStrip(look::Strip strip, UINT dpi);

}  // namespace kalvox::win32ui
