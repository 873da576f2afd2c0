/*
 * Blocks the calling thread for the time, unless a subclass overrides it.
 */
#include "WindowSystem.h"

#include <thread>

namespace kalvox {

void WindowSystem::pause(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace kalvox
