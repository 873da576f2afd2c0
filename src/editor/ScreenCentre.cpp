#include "ScreenCentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kalvox::ui {

void centreOnScreen(QWidget& window) {
  QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // Before the first showing the frame is not known yet; the client area is centred then.
  const QSize frame = window.frameGeometry().size().expandedTo(window.size());
  const QRect area = screen->geometry();
  window.move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

void makeFixedDialog(QWidget& window, int clientWidth, int clientHeight) {
  window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                        Qt::MSWindowsFixedSizeDialogHint);
  window.setFixedSize(clientWidth, clientHeight);
}

}  // namespace kalvox::ui
