#pragma once
// The program's lists of lines: yellow bold text on black, the selected line on blue, a fixed
// line height, one selected line at most, painted line by line by a handler of the window that
// owns the list. Only visible lines are painted, so a list of 200,000 lines stays instant.

#include <QListView>
#include <functional>
#include <string_view>

#include "LineList.h"
#include "LineListModel.h"
#include "Look.h"

namespace kalvox::ui {

inline constexpr int kLineHeight = look::kLineHeight;  // pixels at 96 dpi
inline constexpr int kTextIndent = look::kTextIndent;

// Paints one line as every list of the program does: the whole rectangle black, or blue when
// selected; the text yellow in the list's font, 5 pixels in, its top at the rectangle's top,
// cut at the right edge; no focus mark.
void paintListLine(QPainter& painter, const QRect& rect, const QString& text, bool selected, const QFont& font);

class PaintedList : public QListView {
  Q_OBJECT

 public:
  // The window's paint handler for one line (e.g. ListBox1DrawItem).
  using DrawItemHandler = std::function<void(QPainter& painter, int index, const QRect& rect, bool selected)>;

  explicit PaintedList(QWidget* parent = nullptr);

  LineListModel& lineModel() noexcept { return model_; }
  const LineList& lines() const noexcept { return model_.lines(); }
  // Replaces all lines; afterwards no line is selected.
  void setLines(LineList lines);

  // The selected line's index, or -1 when none is selected.
  int selectedIndex() const;
  // Selects that line; an index that names no line leaves the list without a selection.
  void setSelectedIndex(int index);

  // Without a handler each line is painted by paintLine.
  void setDrawItemHandler(DrawItemHandler handler) { drawItem_ = std::move(handler); }
  // The shared painting rule for line index of this list.
  void paintLine(QPainter& painter, int index, const QRect& rect, bool selected) const;

 signals:
  // A double-click anywhere in the list, on a line or below the last one.
  void listDoubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // A click below the last line keeps the selection, as the platform's list boxes do.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  friend class LineDelegate;
  void drawItem(QPainter& painter, int index, const QRect& rect, bool selected) const;

  LineListModel model_;
  DrawItemHandler drawItem_;
};

}  // namespace kalvox::ui
