#pragma once
// The 16-pixel strip above a tool bar that shows the hint of the tool button under the pointer,
// in place of tool tips: " " + hint on yellow while the pointer is over a watched button, empty
// on button face otherwise.

#include <QToolButton>
#include <functional>
#include <string>
#include <string_view>

#include "Look.h"
#include "Panel.h"

namespace kalvox::ui {

inline constexpr int kCaptionStripHeight = look::kCaptionStripHeight;

class CaptionStrip : public Panel {
  Q_OBJECT

 public:
  // The window's named enter and leave handlers; each gets the control the pointer entered or left.
  using Handler = std::function<void(QObject* control)>;

  explicit CaptionStrip(QWidget* parent = nullptr);

  // Gives the button its hint (Windows-1252 bytes) and reports the pointer entering and leaving
  // it to the handlers (or, without handlers, straight to the rules below).
  void watch(QToolButton* button, std::string_view hint);
  void setHandlers(Handler onEnter, Handler onLeave);

  // The rules the handlers call. Entering something that is no tool button changes nothing.
  void pointerEntered(QObject* control);
  void pointerLeft();
  // What the strip says at rest (Windows-1252), on the attention colour; empty for nothing.
  void setRestingText(const std::string& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Handler onEnter_;
  Handler onLeave_;
  std::string restingText_;
  bool hinting_ = false;
};

// A tool button's hint as set by CaptionStrip::watch, empty when it has none.
QString hintOf(const QObject* button);

}  // namespace kalvox::ui
