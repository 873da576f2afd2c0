#pragma once
// Keeps a stored position from putting the window where no screen shows it.

#include "MainWindowControls.h"

namespace kalvox::mainwindow {

// Whether any part of the window lies on one of the screens.
bool onAnyScreen(const Rect& window, const ScreenLayout& layout) noexcept;

// The window's position: unchanged when any part of it is on a screen (a monitor that was
// removed leaves none), else the top-left corner of the primary screen's available area.
Rect placeOnScreen(const Rect& window, const ScreenLayout& layout) noexcept;

}  // namespace kalvox::mainwindow
