#pragma once
// Showing a window modally: its owner takes no input, and messages (timer ticks included) are
// handled until the window is done.

#include <windows.h>

#include <functional>

namespace kalvox::win32ui {

// Shows window over owner and handles messages until done() holds, then hides it and gives
// the owner back its input. A quit request ends the loop early and is passed on.
void runModal(HWND window, HWND owner, const std::function<bool()>& done);

}  // namespace kalvox::win32ui
