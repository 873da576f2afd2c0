#include "CaptionStrip.h"

#include <QEvent>

#include "QtText.h"

namespace kalvox::ui {

namespace {
const char* const kHintProperty = "kalvoxHint";
const QColor kYellow(255, 255, 0);
}  // namespace

QString hintOf(const QObject* button) { return button->property(kHintProperty).toString(); }

CaptionStrip::CaptionStrip(QWidget* parent) : Panel(kCaptionStripHeight, Qt::AlignLeft, parent) {}

void CaptionStrip::watch(QToolButton* button, std::string_view hint) {
  button->setProperty(kHintProperty, fromWin1252(hint));
  button->setToolTip(QString());
  button->installEventFilter(this);
}

void CaptionStrip::setHandlers(Handler onEnter, Handler onLeave) {
  onEnter_ = std::move(onEnter);
  onLeave_ = std::move(onLeave);
}

void CaptionStrip::pointerEntered(QObject* control) {
  if (qobject_cast<QToolButton*>(control) == nullptr) return;
  setText(QStringLiteral(" ") + hintOf(control));
  setBackground(kYellow);
}

void CaptionStrip::pointerLeft() {
  setText(QString());
  setBackground(buttonFace());
}

bool CaptionStrip::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
      onEnter_ ? onEnter_(watched) : pointerEntered(watched);
      break;
    case QEvent::Leave:
      onLeave_ ? onLeave_(watched) : pointerLeft();
      break;
    case QEvent::ToolTip:
      return true;  // hints show in the strip, never as tool tips
    default:
      break;
  }
  return Panel::eventFilter(watched, event);
}

}  // namespace kalvox::ui
