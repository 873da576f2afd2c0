#include "Win32Modal.h"

namespace kalvox::win32ui {

void runModal(HWND window, HWND owner, const std::function<bool()>& done) {
  if (owner != nullptr) EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  MSG message;
  while (!done()) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got == -1) break;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // The owner takes input again before the window goes, so the activation returns to it.
  if (owner != nullptr) EnableWindow(owner, TRUE);
  ShowWindow(window, SW_HIDE);
  if (owner != nullptr) SetActiveWindow(owner);
}

}  // namespace kalvox::win32ui
