#pragma once
// A panel with a caption: fixed height, bold caption in the form font, own background colour,
// a raised one-pixel bevel. Used for caption strips, the file-name bar and list headings.

#include <QColor>
#include <QLabel>

namespace kalvox::ui {

class Panel : public QLabel {
  Q_OBJECT

 public:
  // Height in pixels at 96 dpi; background is the button-face colour unless set.
  Panel(int height, Qt::Alignment alignment, QWidget* parent = nullptr);

  void setBackground(const QColor& colour);
  QColor background() const;

  // While the panel is empty its size needs no font: its height is fixed and its width is the
  // frame's. QLabel would load the font to measure nothing, and a window whose panels all
  // start empty would load a font engine at start for that alone.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  QSize emptySize() const;
};

// The system's colour for button faces.
QColor buttonFace();

}  // namespace kalvox::ui
