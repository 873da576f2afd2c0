/*
 * Ties a C++ object to a top-level window: create() registers the class and makes the window, and
 * procedure() routes its messages to the object's handleMessage(). The link is the object's
 * address, stored in the window's user data at WM_NCCREATE, while window_ holds the handle until
 * WM_NCDESTROY. Sizes are worked out for the window's own dpi, which is read at creation and
 * replaced when the dpi changes.
 */
#include "Win32Window.h"

#include <stdexcept>

#include "Win1252.h"

namespace kalvox::win32ui {

Win32Window::~Win32Window() {
  if (window_ != nullptr) {
    // By now the derived part of the object is gone. Clearing the link first sends the messages of
    // DestroyWindow to DefWindowProc instead of a handler that no longer exists.
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void Win32Window::create(const char* className, DWORD exStyle, DWORD style, HWND owner, const std::string& title,
                         int clientWidth, int clientHeight) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA known{};
  known.cbSize = sizeof known;
  if (!GetClassInfoExA(instance, className, &known)) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour index plus one is accepted in place of a brush, and nothing has to be freed.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    windowClass.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(1), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.lpszClassName = className;
    RegisterClassExA(&windowClass);
  }
  // The size follows once the window knows its monitor's dpi (WM_NCCREATE).
  CreateWindowExA(exStyle, className, title.c_str(), style, 0, 0, 0, 0, owner, nullptr, instance, this);
  // procedure() sets window_ during CreateWindowEx and clears it at WM_NCDESTROY, so null here
  // covers a creation that broke off halfway as well.
  if (window_ == nullptr) throw std::runtime_error("CreateWindowEx failed");
  const SIZE outer = outerSizeFor(clientWidth, clientHeight);
  SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The styles are read from the live window, so it must exist already. FALSE means that no menu bar
// is counted.
SIZE Win32Window::outerSizeFor(int clientWidth, int clientHeight) const {
  RECT rect{0, 0, px(clientWidth), px(clientHeight)};
  AdjustWindowRectExForDpi(&rect, static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_EXSTYLE)), dpi_);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// The order matters: SetWindowPos sends WM_SIZE before it returns, so the new dpi and everything
// scaled to it must be in place by then. layout() comes last and works on the final size.
LRESULT Win32Window::followDpiChange(WPARAM wParam, LPARAM lParam) {
  setDpi(HIWORD(wParam));
  scaleToDpi();
  const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  layout();
  return 0;
}

void Win32Window::showGeneralError(const char* text) {
  dialogs_.showMessage(generalErrorBox(text != nullptr ? text : cp1252("Unbekannter Fehler")));
}

LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->window_ = window;
    self->dpi_ = GetDpiForWindow(window);
    if (self->dpi_ == 0) self->dpi_ = 96;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, when no object is linked
  // yet.
  if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  // No error may unwind through the system's frames.
  LRESULT result = 0;
  if (!self->handled([&] { result = self->handleMessage(message, wParam, lParam); })) result = 0;
  // Last message of the window: forgetting the handle keeps the destructor from destroying it
  // again. The object is still used after its handler returns, so a handler must not delete it.
  if (message == WM_NCDESTROY) self->window_ = nullptr;
  return result;
}

void centreOnScreen(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  HWND owner = GetWindow(window, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // A window with an owner goes to the owner's monitor, even if it was created on another.
  GetMonitorInfoA(MonitorFromWindow(owner != nullptr ? owner : window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcMonitor;
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centres on the whole monitor, task bar included, using the current size, so set the size
  // first. On a monitor from x = 1920 to 3840, a window 400 wide lands at 1920 + (1920 - 400) / 2
  // = 2680.
  SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace kalvox::win32ui
