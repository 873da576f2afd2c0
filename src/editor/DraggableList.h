#pragma once
// A painted list whose entries the user reorders by dragging: a press on an entry selects it,
// moving the pointer 5 pixels with the left button held starts the drag, and releasing the
// button drops it on the list under the pointer, if that list takes it.

#include <QPoint>
#include <functional>

#include "Look.h"
#include "PaintedList.h"

namespace kalvox::ui {

class DraggableList : public PaintedList {
  Q_OBJECT

 public:
  // The window's handlers of this list as the drop target (e.g. ListBox1DragOver and
  // ListBox1DragDrop): sender is this list, source the list the drag began in, point in the
  // sender's client coordinates.
  using DragOverHandler = std::function<bool(DraggableList* sender, DraggableList* source, QPoint point)>;
  using DragDropHandler = std::function<void(DraggableList* sender, DraggableList* source, QPoint point)>;

  explicit DraggableList(QWidget* parent = nullptr);

  void setDragHandlers(DragOverHandler over, DragDropHandler drop);

  // The entry under a point in client coordinates, -1 for none.
  int entryAt(QPoint point) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The draggable list under a point of the screen, and whether it takes this list's drag there.
  DraggableList* listAt(QPointF globalPoint) const;
  bool takes(DraggableList* target, QPointF globalPoint);
  void endDrag();

  DragOverHandler dragOver_;
  DragDropHandler dragDrop_;
  QPoint pressedAt_;
  bool pressedOnEntry_ = false;
  bool dragging_ = false;
};

// How far the pointer moves, in either direction, before a press becomes a drag.
inline constexpr int kDragThreshold = look::kDragThreshold;

}  // namespace kalvox::ui
