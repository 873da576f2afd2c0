/*
 * Shows a line list in rows of one height. Qt asks the delegate to paint each visible row, the
 * delegate passes it to drawItem, and that calls the custom handler if one is set, else paintLine,
 * which takes the bytes from the model and draws them with paintListLine. The selection lives in
 * Qt's selection model, which the model reset behind setLines clears.
 */
#include "PaintedList.h"

#include <QAbstractItemDelegate>
#include <QMouseEvent>
#include <QPainter>

#include "Fonts.h"
#include "QtText.h"

namespace kalvox::ui {

namespace {
QColor colour(look::Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }
const QColor kBlack = colour(look::kListBackground);
const QColor kBlue = colour(look::kSelectedLine);
const QColor kYellow = colour(look::kListText);
}  // namespace

void paintListLine(QPainter& painter, const QRect& rect, const QString& text, bool selected, const QFont& font) {
  // The view paints its rows with one painter, so the clip, font and pen set here must not leak
  // into the next row.
  painter.save();
  painter.fillRect(rect, selected ? kBlue : kBlack);
  painter.setClipRect(rect);
  painter.setFont(font);
  painter.setPen(kYellow);
  painter.drawText(rect.adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  painter.restore();
}

// Hands each visible line to the list's paint handler; every line is one fixed height.
class LineDelegate : public QAbstractItemDelegate {
 public:
  // The list is also the QObject parent and so deletes the delegate; setItemDelegate takes no
  // ownership.
  explicit LineDelegate(PaintedList& list) : QAbstractItemDelegate(&list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    list_.drawItem(*painter, index.row(), option.rect, selected);
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // Width 1: lines take the list's width and never widen it into a horizontal scroll.
    return {1, kLineHeight};
  }

 private:
  PaintedList& list_;
};

PaintedList::PaintedList(QWidget* parent) : QListView(parent) {
  setModel(&model_);
  setItemDelegate(new LineDelegate(*this));
  // Lets Qt measure one row instead of asking for the size of each in a long list.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFont(tahoma(kListFontPixels, true));
  QPalette colours = palette();
  colours.setColor(QPalette::Base, kBlack);
  colours.setColor(QPalette::Text, kYellow);
  setPalette(colours);
}

void PaintedList::setLines(LineList lines) { model_.setLines(std::move(lines)); }

int PaintedList::selectedIndex() const {
  const auto selected = selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void PaintedList::setSelectedIndex(int index) {
  // An index outside the list, such as -1, gives an invalid model index and so clears the
  // selection.
  const QModelIndex line = model_.index(index);
  if (!line.isValid()) {
    selectionModel()->clear();
    return;
  }
  selectionModel()->setCurrentIndex(line, QItemSelectionModel::ClearAndSelect);
  scrollTo(line);
}

void PaintedList::paintLine(QPainter& painter, int index, const QRect& rect, bool selected) const {
  const LineList& all = model_.lines();
  // A row the model does not hold is still painted, as background without text.
  const bool exists = index >= 0 && static_cast<std::size_t>(index) < all.size();
  paintListLine(painter, rect, exists ? fromWin1252(all[static_cast<std::size_t>(index)]) : QString(), selected, font());
}

void PaintedList::drawItem(QPainter& painter, int index, const QRect& rect, bool selected) const {
  if (drawItem_) {
    drawItem_(painter, index, rect, selected);
  } else {
    paintLine(painter, index, rect, selected);
  }
}

void PaintedList::mouseDoubleClickEvent(QMouseEvent* event) {
  QListView::mouseDoubleClickEvent(event);
  // Also emitted for a double-click below the last line, so a receiver may find selectedIndex() at
  // -1.
  if (event->button() == Qt::LeftButton) emit listDoubleClicked();
}

void PaintedList::mousePressEvent(QMouseEvent* event) {
  // A press on no line only takes the focus; it never reaches the base class, so the selection
  // stays as it was.
  if (!indexAt(event->position().toPoint()).isValid()) {
    setFocus(Qt::MouseFocusReason);
    event->accept();
    return;
  }
  QListView::mousePressEvent(event);
}

}  // namespace kalvox::ui
