#pragma once
// Tool bars as the program's windows use them: image-only buttons of a fixed size, plain or
// grouped check buttons, and 8-pixel separators, all named like the window's controls.

#include <QIcon>
#include <QSize>
#include <QToolButton>
#include <QWidget>

namespace kalvox::ui {

// A fixed row of buttons and separators from the left, centred in the bar's height, on the
// style's tool-bar background. QToolBar would add an extension menu, a handle and a context menu
// that these bars never use, and building them costs about 0.8 MiB resident at start (the
// extension button's icon alone loads every image-format plugin).
class ToolBar : public QWidget {
  Q_OBJECT

 public:
  explicit ToolBar(QWidget* parent);

  void addWidget(QWidget* widget);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A tool bar of the given height.
ToolBar* makeToolBar(const QString& name, int height, QWidget* parent);

// Adds an image button of buttonSize whose picture is drawn imageSize square, both in pixels at
// 96 dpi: each window's own sizes, not the style's tool-bar icon size.
QToolButton* addToolButton(ToolBar* bar, const QString& name, const QIcon& icon, QSize buttonSize, int imageSize,
                           bool checkable = false);

// Adds an 8-pixel separator.
QWidget* addSeparator(ToolBar* bar, const QString& name);

}  // namespace kalvox::ui
