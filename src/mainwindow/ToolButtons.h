#pragma once
// Tool bars as the program's windows use them: image-only buttons of a fixed size, plain or
// grouped check buttons, and 8-pixel separators, all named like the window's controls.

#include <QIcon>
#include <QSize>
#include <QToolBar>
#include <QToolButton>

namespace kalvox::ui {

// A tool bar of the given height, not movable, drawing its buttons with the style's gradient.
QToolBar* makeToolBar(const QString& name, int height, QWidget* parent);

// Adds an image button; buttonSize and iconSize are pixels at 96 dpi.
QToolButton* addToolButton(QToolBar* bar, const QString& name, const QIcon& icon, QSize buttonSize, QSize iconSize,
                           bool checkable = false);

// Adds an 8-pixel separator.
QWidget* addSeparator(QToolBar* bar, const QString& name);

}  // namespace kalvox::ui
