/*
 * Turns mouse events on a painted list into drags between lists. A left press notes its point and
 * whether it hit an entry, moves past the threshold start the drag, and the release asks the list
 * under the pointer whether it takes the drop. The target's own handlers decide and carry out the
 * drop, with this list passed as the source.
 */
#include "DraggableList.h"

#include <QApplication>
#include <QMouseEvent>

namespace kalvox::ui {

DraggableList::DraggableList(QWidget* parent) : PaintedList(parent) {}

void DraggableList::setDragHandlers(DragOverHandler over, DragDropHandler drop) {
  dragOver_ = std::move(over);
  dragDrop_ = std::move(drop);
}

int DraggableList::entryAt(QPoint point) const {
  const QModelIndex entry = indexAt(point);
  return entry.isValid() ? entry.row() : -1;
}

void DraggableList::mousePressEvent(QMouseEvent* event) {
  PaintedList::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  pressedAt_ = event->position().toPoint();
  pressedOnEntry_ = entryAt(pressedAt_) >= 0;
}

void DraggableList::mouseMoveEvent(QMouseEvent* event) {
  // With the button held the list neither tracks the selection nor scrolls: the pointer drags.
  if (!(event->buttons() & Qt::LeftButton)) {
    PaintedList::mouseMoveEvent(event);
    return;
  }
  if (!pressedOnEntry_) return;
  const QPoint moved = event->position().toPoint() - pressedAt_;
  // Either axis is enough: with a threshold of 5, a move of (3, 5) starts the drag and one of (4,
  // 4) does not.
  if (!dragging_ && (std::abs(moved.x()) >= kDragThreshold || std::abs(moved.y()) >= kDragThreshold)) {
    dragging_ = true;
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
  }
  if (!dragging_) return;
  const QPointF global = event->globalPosition();
  QApplication::changeOverrideCursor(takes(listAt(global), global) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void DraggableList::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) {
    pressedOnEntry_ = false;
    PaintedList::mouseReleaseEvent(event);
    return;
  }
  // Ends the drag before the drop handler runs, so the handler meets the normal cursor and a
  // cleared drag state.
  endDrag();
  const QPointF global = event->globalPosition();
  DraggableList* target = listAt(global);
  if (takes(target, global) && target->dragDrop_) {
    target->dragDrop_(target, this, target->viewport()->mapFromGlobal(global).toPoint());
  }
}

DraggableList* DraggableList::listAt(QPointF globalPoint) const {
  // widgetAt gives the innermost widget, which for a list is usually its viewport, so the search
  // climbs the parents.
  for (QWidget* widget = QApplication::widgetAt(globalPoint.toPoint()); widget != nullptr;
       widget = widget->parentWidget()) {
    if (auto* list = qobject_cast<DraggableList*>(widget)) return list;
  }
  return nullptr;
}

bool DraggableList::takes(DraggableList* target, QPointF globalPoint) {
  if (target == nullptr || !target->dragOver_) return false;
  return target->dragOver_(target, this, target->viewport()->mapFromGlobal(globalPoint).toPoint());
}

void DraggableList::endDrag() {
  dragging_ = false;
  pressedOnEntry_ = false;
  // The base class does not see the release that ends a drag, so the view's state is reset here.
  setState(NoState);
  // Pairs with the one setOverrideCursor in mouseMoveEvent; changeOverrideCursor adds nothing to
  // Qt's cursor stack.
  QApplication::restoreOverrideCursor();
}

}  // namespace kalvox::ui
