#include "FrameGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace kalvox::ui {
namespace {

bool onAnyScreen(const QRect& frame) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->geometry().intersects(frame)) return true;
  }
  return false;
}

}  // namespace

FrameGeometry::FrameGeometry(QWidget& window) : QObject(&window), window_(window) {}

void FrameGeometry::attach() {
  if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(this);
}

QMargins FrameGeometry::margins() const {
  const QWindow* handle = window_.windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

QPoint FrameGeometry::position() const {
  if (requestedPosition_) return *requestedPosition_;
  if (framed_ && directPosition_) {
    if (const auto position = directPosition_(window_.winId())) return *position;
  }
  return window_.pos();  // Qt's position of a window is its frame's
}

QSize FrameGeometry::size() const {
  if (pendingSize_) return *pendingSize_;
  return window_.size().grownBy(margins());
}

void FrameGeometry::moveTo(QPoint position) {
  requestedPosition_ = position;
  if (!framed_) {
    window_.move(position);
    return;
  }
  if (moveScheduled_) return;
  moveScheduled_ = true;
  QTimer::singleShot(0, this, [this] { applyRequestedPosition(); });
}

void FrameGeometry::applyRequestedPosition() {
  moveScheduled_ = false;
  if (!requestedPosition_) return;
  const QPoint position = *requestedPosition_;
  requestedPosition_.reset();
  const bool offScreen = !onAnyScreen(QRect(position, size()));
  // A frame the direct move took away comes back the same way.
  if (directMove_ && (offScreen || movedDirectly_)) {
    movedDirectly_ = offScreen;
    directMove_(window_.winId(), position);
  } else {
    window_.move(position);
  }
}

void FrameGeometry::resizeTo(QSize outerSize) {
  if (!framed_) pendingSize_ = outerSize;
  applyOuterSize(outerSize);
}

void FrameGeometry::applyOuterSize(QSize outerSize) {
  window_.resize(outerSize.shrunkBy(margins()).expandedTo(QSize(1, 1)));
}

void FrameGeometry::setMinimumOuterSize(QSize size) {
  minimumOuter_ = size;
  if (framed_) window_.setMinimumSize(size.shrunkBy(margins()));
}

bool FrameGeometry::eventFilter(QObject* watched, QEvent* event) {
  if (!framed_ && event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
    // A reparenting window manager frames a window before it maps it, so the frame is known by
    // the first exposure. The position asked for until then has reached it as the frame's.
    framed_ = true;
    requestedPosition_.reset();
    if (minimumOuter_.isValid()) setMinimumOuterSize(minimumOuter_);
    if (pendingSize_) {
      const QSize outer = *pendingSize_;
      pendingSize_.reset();
      applyOuterSize(outer);
    }
    emit becameFramed();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kalvox::ui
