/*
 * Filters the events of the watched buttons and shows their hints in the strip. Enter and leave go
 * to the handlers if they are set, otherwise straight to the two pointer methods. The hint is
 * carried by the button itself as a property, while the strip remembers a resting text to return
 * to.
 */
#include "CaptionStrip.h"

#include <QEvent>

#include "QtText.h"

namespace kalvox::ui {

namespace {
const char* const kHintProperty = "kalvoxHint";  // the hint's Windows-1252 bytes
const QColor kYellow(look::kHoverStrip.red, look::kHoverStrip.green, look::kHoverStrip.blue);
const QColor kAttention(look::kAttentionStrip.red, look::kAttentionStrip.green, look::kAttentionStrip.blue);
}  // namespace

QString hintOf(const QObject* button) { return fromWin1252(button->property(kHintProperty).toByteArray().toStdString()); }

CaptionStrip::CaptionStrip(QWidget* parent) : Panel(kCaptionStripHeight, Qt::AlignLeft, parent) {}

void CaptionStrip::watch(QToolButton* button, std::string_view hint) {
  // QByteArray copies the bytes, so the view passed in need not outlive the call.
  button->setProperty(kHintProperty, QByteArray(hint.data(), static_cast<qsizetype>(hint.size())));
  button->setToolTip(QString());
  button->installEventFilter(this);
}

void CaptionStrip::setHandlers(Handler onEnter, Handler onLeave) {
  onEnter_ = std::move(onEnter);
  onLeave_ = std::move(onLeave);
}

void CaptionStrip::pointerEntered(QObject* control) {
  if (qobject_cast<QToolButton*>(control) == nullptr) return;
  setText(fromWin1252(look::hoverCaption(control->property(kHintProperty).toByteArray().toStdString())));
  setBackground(kYellow);
  hinting_ = true;
}

void CaptionStrip::pointerLeft() {
  hinting_ = false;
  setText(restingText_.empty() ? QString() : fromWin1252(look::hoverCaption(restingText_)));
  setBackground(restingText_.empty() ? buttonFace() : kAttention);
}

void CaptionStrip::setRestingText(const std::string& text) {
  restingText_ = text;
  // While a hint is showing, the new text is only stored and appears when the pointer leaves.
  if (!hinting_) pointerLeft();
}

bool CaptionStrip::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
      // With a handler set, the strip changes only if that handler calls pointerEntered.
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
