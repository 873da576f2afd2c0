/*
 * Joins the Win32 window system to the real system calls; the caller owns the result.
 */
#include "PlatformWindowSystem.h"

#include "SystemWin32Api.h"
#include "Win32WindowSystem.h"

namespace kalvox {

std::unique_ptr<WindowSystem> makePlatformWindowSystem() {
  return std::make_unique<win32::Win32WindowSystem>(std::make_unique<win32::SystemWin32Api>());
}

}  // namespace kalvox
