/*
 * Wraps structural changes to the stored lines in the begin and end calls Qt requires, so attached
 * views keep their rows and selection in step; bytes become text only when a view asks for a row.
 */
#include "LineListModel.h"

#include "QtText.h"

namespace kalvox::ui {

LineListModel::LineListModel(QObject* parent) : QAbstractListModel(parent) {}

void LineListModel::setLines(LineList lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

void LineListModel::insertLine(std::size_t index, std::string_view line) {
  const int row = static_cast<int>(index);
  beginInsertRows(QModelIndex(), row, row);
  lines_.insert(index, line);
  endInsertRows();
}

void LineListModel::replaceLine(std::size_t index, std::string_view line) {
  // The insert pushes the old line to index + 1, where it is then erased; the row count ends
  // unchanged, so dataChanged is enough.
  lines_.insert(index, line);
  lines_.erase(index + 1);
  const QModelIndex changed = this->index(static_cast<int>(index));
  emit dataChanged(changed, changed);
}

void LineListModel::removeLine(std::size_t index) {
  const int row = static_cast<int>(index);
  beginRemoveRows(QModelIndex(), row, row);
  lines_.erase(index);
  endRemoveRows();
}

void LineListModel::moveLine(std::size_t from, std::size_t to) {
  // Qt refuses to move a row onto itself, so this returns before the begin and end pair starts.
  if (from == to) return;
  // Qt counts the destination before the removal: moving down means "before row to + 1".
  const int destination = static_cast<int>(to > from ? to + 1 : to);
  // Moving row 1 to 3 passes 4 here, while lines_.move takes the plain 3.
  beginMoveRows(QModelIndex(), static_cast<int>(from), static_cast<int>(from), QModelIndex(), destination);
  lines_.move(from, to);
  endMoveRows();
}

int LineListModel::rowCount(const QModelIndex& parent) const {
  // Rows of a flat list have no children, so a valid parent has 0 rows.
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return fromWin1252(lines_[static_cast<std::size_t>(index.row())]);
}

}  // namespace kalvox::ui
