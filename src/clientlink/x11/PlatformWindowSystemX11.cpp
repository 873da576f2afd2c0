/*
 * Chooses the X11 implementation as the platform's window system.
 */
#include "PlatformWindowSystem.h"

#include "X11WindowSystem.h"

namespace kalvox {

std::unique_ptr<WindowSystem> makePlatformWindowSystem() { return std::make_unique<X11WindowSystem>(); }

}  // namespace kalvox
