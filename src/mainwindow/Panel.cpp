/*
 * Builds the caption label and sends both size hints through one test: with text QLabel measures
 * it, without text emptySize answers from the margins and the fixed height.
 */
#include "Panel.h"

#include <QApplication>
#include <QPalette>

#include "Fonts.h"

namespace kalvox::ui {

QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

Panel::Panel(int height, Qt::Alignment alignment, QWidget* parent) : QLabel(parent) {
  setFixedHeight(height);
  setAlignment(alignment | Qt::AlignVCenter);
  setFont(tahoma(kFormFontPixels, true));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  setIndent(2);
  setAutoFillBackground(true);
  setBackground(buttonFace());
}

void Panel::setBackground(const QColor& colour) {
  // Changing a copy keeps the palette's other roles as they are; the automatic background fill
  // paints with the Window role.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colour);
  setPalette(colours);
}

QColor Panel::background() const { return palette().color(QPalette::Window); }

QSize Panel::sizeHint() const { return text().isEmpty() ? emptySize() : QLabel::sizeHint(); }

QSize Panel::minimumSizeHint() const { return text().isEmpty() ? emptySize() : QLabel::minimumSizeHint(); }

QSize Panel::emptySize() const {
  const QMargins margins = contentsMargins();
  // setFixedHeight in the constructor also set the minimum height, so this is the panel's real
  // height.
  return QSize(margins.left() + margins.right() + 2 * margin(), minimumHeight());
}

}  // namespace kalvox::ui
