#pragma once
// What the main window's logic uses of the window: the outer frame's geometry (decorations
// included), the file-name bar, the list, the two button groups, the timer, the screens and the
// modal editor. The Qt window implements it; tests use a plain fake.

#include <cstdint>
#include <string>
#include <vector>

#include "ForegroundWatch.h"
#include "LineList.h"
#include "MacroRules.h"
#include "OutgoingText.h"

namespace kalvox::mainwindow {

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct ScreenLayout {
  std::vector<Rect> screens;
  Rect primary;  // its available area, without task bars
};

class MainWindowControls : public WatchedWindow {
 public:
  // Outer size, frame included. Setting it runs no handler; the logic applies the minimum size.
  virtual std::int32_t width() const = 0;
  virtual std::int32_t height() const = 0;
  virtual void setWidth(std::int32_t width) = 0;
  virtual void setHeight(std::int32_t height) = 0;
  virtual ScreenLayout screens() const = 0;

  // Panel3.
  virtual void setFileNameBar(const std::string& text) = 0;

  // ListBox1: replacing the lines leaves no line selected; an index that names no line selects
  // none.
  virtual void setLines(LineList lines) = 0;
  virtual const LineList& lines() const = 0;
  virtual int selectedIndex() const = 0;
  virtual void setSelectedIndex(int index) = 0;

  // Which buttons of the two groups are down.
  virtual View view() const = 0;
  virtual OutputMode outputMode() const = 0;

  // Timer1.
  virtual void setTimerRunning(bool running) = 0;

  // Shows the macro editor modally and returns when it has closed.
  virtual void showEditor() = 0;

  // Says in the caption strip, in the attention colour, why the last line did not go out whole,
  // until the next send; empty when it did. The strip shows a hovered button's hint over it.
  // Nothing takes the focus from the game.
  virtual void showSendProblem(const std::string& brief) = 0;
};

}  // namespace kalvox::mainwindow
