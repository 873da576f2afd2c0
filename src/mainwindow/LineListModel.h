#pragma once
// A list model over the lines as they were read: one row per line, the bytes shown through the
// Windows-1252 table. No per-line objects, so 200,000 lines cost one vector of views.

#include <QAbstractListModel>
#include <cstddef>
#include <string_view>

#include "LineList.h"

namespace kalvox::ui {

class LineListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit LineListModel(QObject* parent = nullptr);

  void setLines(LineList lines);
  const LineList& lines() const noexcept { return lines_; }

  // Single-line changes for lists the user edits; each tells the view exactly what changed.
  void insertLine(std::size_t index, std::string_view line);
  void replaceLine(std::size_t index, std::string_view line);
  void removeLine(std::size_t index);
  // Takes the line at from out and inserts it so that it ends at index to (LineList::move).
  void moveLine(std::size_t from, std::size_t to);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  LineList lines_;
};

}  // namespace kalvox::ui
