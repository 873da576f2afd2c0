/*
 * Turns the mouse messages of several subclassed list windows into drags from one list to another.
 * All attached lists share one procedure and one drag state, so one drag runs at a time. The list
 * pressed on captures the mouse and receives the moves and the release, while the target is looked
 * up by screen position. The target's own over handler is asked during the move, to choose the
 * cursor, and once more at the release, before its drop handler runs.
 */
#include "Win32DragList.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdlib>

#include "Look.h"
#include "Win32Chrome.h"

namespace kalvox::win32ui {

DragLists::~DragLists() {
  // A subclass is identified by procedure and id together, so the id 1 must match the one in
  // attach.
  for (const auto& target : targets_) RemoveWindowSubclass(target.list, procedure, 1);
}

void DragLists::attach(HWND list, DragOver over, DragDrop drop) {
  targets_.push_back({list, std::move(over), std::move(drop)});
  // The list keeps this object's address as reference data, which procedure casts back.
  SetWindowSubclass(list, procedure, 1, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK DragLists::procedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self) {
  return reinterpret_cast<DragLists*>(self)->handle(list, message, wParam, lParam);
}

const DragLists::Target* DragLists::targetAt(POINT screenPoint, POINT& clientPoint) const {
  HWND under = WindowFromPoint(screenPoint);
  for (const auto& target : targets_) {
    if (target.list != under) continue;
    clientPoint = screenPoint;
    ScreenToClient(target.list, &clientPoint);
    return target.over(target.list, source_, clientPoint) ? &target : nullptr;
  }
  return nullptr;
}

void DragLists::end() {
  source_ = nullptr;
  dragging_ = false;
}

LRESULT DragLists::handle(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_LBUTTONDOWN: {
      const int line = lineAt(list, point);
      if (line < 0) break;  // below the last entry: nothing to drag
      SetFocus(list);
      selectLine(list, line);
      source_ = list;
      pressedAt_ = point;
      dragging_ = false;
      SetCapture(list);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (source_ != list) break;
      // The threshold is given for 96 dpi: 5 pixels become 7.5 at 144 dpi, which MulDiv rounds to
      // 8.
      const int threshold = MulDiv(look::kDragThreshold, static_cast<int>(GetDpiForWindow(list)), 96);
      // Once the drag has begun, moving back near the press point does not cancel it.
      if (!dragging_ && (std::abs(point.x - pressedAt_.x) >= threshold || std::abs(point.y - pressedAt_.y) >= threshold)) {
        dragging_ = true;
      }
      if (dragging_) {
        POINT screen = point;
        ClientToScreen(list, &screen);
        POINT client{};
        SetCursor(LoadCursor(nullptr, targetAt(screen, client) != nullptr ? IDC_ARROW : IDC_NO));
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      if (source_ != list) break;
      const bool dropping = dragging_;
      POINT screen = point;
      ClientToScreen(list, &screen);
      POINT client{};
      const Target* target = dropping ? targetAt(screen, client) : nullptr;
      HWND source = source_;
      // The state is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. The
      // target is looked up earlier because targetAt passes source_ to the over handler.
      end();
      ReleaseCapture();
      if (target != nullptr) target->drop(target->list, source, client);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE && source_ == list) {
        end();
        ReleaseCapture();
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      // Another window taking the capture ends the drag without a drop.
      if (source_ == list && reinterpret_cast<HWND>(lParam) != list) end();
      break;
    default:
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace kalvox::win32ui
