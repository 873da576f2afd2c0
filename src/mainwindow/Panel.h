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
};

// The system's colour for button faces.
QColor buttonFace();

}  // namespace kalvox::ui
