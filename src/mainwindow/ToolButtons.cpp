/*
 * Lays out tool bars as plain widgets with a horizontal row that ends in a stretch, and lets the
 * style paint the background. makeToolBar creates the bar first; addToolButton and addSeparator
 * then append to it, so the order of calls is the order on screen.
 */
#include "ToolButtons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOptionToolBar>

#include "Look.h"

namespace kalvox::ui {

ToolBar::ToolBar(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Button);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addStretch();
}

void ToolBar::addWidget(QWidget* widget) {
  // The cast holds because the constructor installs this layout; giving the bar another kind would
  // break it.
  auto* row = static_cast<QHBoxLayout*>(layout());
  // In a new bar the stretch is the only item, so the first widget goes in at 0, the next at 1.
  row->insertWidget(row->count() - 1, widget);  // before the closing stretch
}

void ToolBar::paintEvent(QPaintEvent*) {
  // What a tool bar outside a main window draws.
  QPainter painter(this);
  QStyleOptionToolBar option;
  option.initFrom(this);
  option.state |= QStyle::State_Horizontal;
  option.lineWidth = style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this);
  option.features = QStyleOptionToolBar::None;
  option.toolBarArea = Qt::NoToolBarArea;
  style()->drawControl(QStyle::CE_ToolBar, &option, &painter, this);
}

ToolBar* makeToolBar(const QString& name, int height, QWidget* parent) {
  auto* bar = new ToolBar(parent);
  bar->setObjectName(name);
  bar->setFixedHeight(height);
  // The right-click ends here instead of being passed on to the parent.
  bar->setContextMenuPolicy(Qt::PreventContextMenu);
  return bar;
}

QToolButton* addToolButton(ToolBar* bar, const QString& name, const QIcon& icon, QSize buttonSize, int imageSize,
                           bool checkable) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setIcon(icon);
  button->setIconSize(QSize(imageSize, imageSize));
  button->setFixedSize(buttonSize);
  button->setAutoRaise(true);
  button->setCheckable(checkable);
  // A click leaves the keyboard focus where it was, for example in a list.
  button->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(button);
  return button;
}

QWidget* addSeparator(ToolBar* bar, const QString& name) {
  auto* line = new QFrame(bar);
  line->setObjectName(name);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedWidth(look::mainwindow::kSeparatorWidth);
  bar->addWidget(line);
  return line;
}

}  // namespace kalvox::ui
