#include "ToolButtons.h"

#include <QFrame>
#include <QLayout>

#include "Look.h"

namespace kalvox::ui {

QToolBar* makeToolBar(const QString& name, int height, QWidget* parent) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setFixedHeight(height);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->layout()->setSpacing(0);
  bar->layout()->setContentsMargins(0, 0, 0, 0);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->toggleViewAction()->setVisible(false);
  bar->setContextMenuPolicy(Qt::PreventContextMenu);
  return bar;
}

QToolButton* addToolButton(QToolBar* bar, const QString& name, const QIcon& icon, QSize buttonSize, QSize iconSize,
                           bool checkable) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setIcon(icon);
  button->setIconSize(iconSize);
  button->setFixedSize(buttonSize);
  button->setAutoRaise(true);
  button->setCheckable(checkable);
  button->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(button);
  return button;
}

QWidget* addSeparator(QToolBar* bar, const QString& name) {
  auto* line = new QFrame(bar);
  line->setObjectName(name);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedWidth(look::mainwindow::kSeparatorWidth);
  bar->addWidget(line);
  return line;
}

}  // namespace kalvox::ui
