#pragma once
// Lists whose entries the user reorders by dragging: a press on an entry selects it, moving the
// pointer 5 pixels (scaled) with the left button held starts the drag, and releasing the button
// drops it on the list under the pointer, if that list takes it.

#include <windows.h>

#include <functional>
#include <vector>

namespace kalvox::win32ui {

class DragLists {
 public:
  // The window's handlers of a list as the drop target: sender is the list under the pointer,
  // source the list the drag began in, point in the sender's client coordinates.
  using DragOver = std::function<bool(HWND sender, HWND source, POINT point)>;
  using DragDrop = std::function<void(HWND sender, HWND source, POINT point)>;

  DragLists() = default;
  ~DragLists();
  DragLists(const DragLists&) = delete;
  DragLists& operator=(const DragLists&) = delete;

  void attach(HWND list, DragOver over, DragDrop drop);

 private:
  struct Target {
    HWND list;
    DragOver over;
    DragDrop drop;
  };
  static LRESULT CALLBACK procedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR self);
  LRESULT handle(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
  // The list under a point of the screen and whether it takes the drag there.
  const Target* targetAt(POINT screenPoint, POINT& clientPoint) const;
  void end();

  std::vector<Target> targets_;
  HWND source_ = nullptr;  // the list pressed on, while the button is held
  POINT pressedAt_{};
  bool dragging_ = false;
};

}  // namespace kalvox::win32ui
