#pragma once
// The window system of the platform this program was built for (x11/ or win32/, chosen in
// CMake).

#include <memory>

#include "WindowSystem.h"

namespace kalvox {

// Throws std::runtime_error when the window system cannot be reached (no X server).
std::unique_ptr<WindowSystem> makePlatformWindowSystem();

}  // namespace kalvox
