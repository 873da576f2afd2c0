#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <functional>
#include <optional>

#include "ScriptedDialogs.h"

namespace kalvox::test {

// Processes events until condition holds or the time limit passes; whether it holds.
inline bool processEventsUntil(const std::function<bool()>& condition, int limitMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Where in the button the picture shows exactly as it draws itself at size x size pixels (over
// the button as it looks without its icon), or nothing: another picture, one drawn at another
// size or one scaled from another size matches nowhere.
inline std::optional<QPoint> placeOfPicture(QToolButton& button, const QIcon& picture, int size) {
  const QImage shown = button.grab().toImage();
  const QIcon icon = button.icon();
  button.setIcon(QIcon());
  const QPixmap bare = button.grab();
  button.setIcon(icon);
  const QPixmap drawn = picture.pixmap(QSize(size, size));
  for (int top = 0; top + size <= shown.height(); ++top) {
    for (int left = 0; left + size <= shown.width(); ++left) {
      QPixmap expected = bare;  // drawn on like the button's own surface, so blending rounds alike
      QPainter painter(&expected);
      painter.drawPixmap(left, top, drawn);
      painter.end();
      if (expected.toImage() == shown) return QPoint(left, top);
    }
  }
  return std::nullopt;
}

}  // namespace kalvox::test
