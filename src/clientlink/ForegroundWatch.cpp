/*
 * Moves the main window between its own place and the parked position, with state.OnScreen telling
 * which of the two holds, so a tick that changes nothing moves nothing.
 */
#include "ForegroundWatch.h"

namespace kalvox {

bool titleHoldsFragment(std::string_view title) noexcept {
  // A fragment that runs past byte 254 is not found.
  title = title.substr(0, kTitleLimit);
  for (auto fragment : kWatchFragments) {
    if (title.find(fragment) != std::string_view::npos) return true;
  }
  return false;
}

bool keepsMainWindowOnScreen(const TopLevelWindow& inFront, const ClientMatcher& matcher) {
  return titleHoldsFragment(inFront.title) || (inFront.handle != 0 && matcher.isClient(inFront));
}

void watchTick(std::string_view foregroundTitle, WatchedWindow& window, HauptformularState& state) {
  watchTickWith(titleHoldsFragment(foregroundTitle), window, state);
}

void watchTickWith(bool found, WatchedWindow& window, HauptformularState& state) {
  const WindowState windowState = window.state();
  if (!found) {
    // OnScreen must be 1 here: a second tick without the game would otherwise save -5000 as the
    // place to return to.
    if (windowState == WindowState::Normal && state.OnScreen == 1) {
      state.SavedLeft = window.left();
      state.SavedTop = window.top();
      window.setLeft(kParkedPosition);
      window.setTop(kParkedPosition);
      state.OnScreen = 0;
    }
  } else if (windowState != WindowState::Minimized && state.OnScreen == 0) {
    // Where the window stands now does not matter: it returns to the saved place.
    window.setLeft(state.SavedLeft);
    window.setTop(state.SavedTop);
    // A minimized window keeps OnScreen at 0, so a later tick brings it back once restored.
    state.OnScreen = 1;
  }
}

}  // namespace kalvox
