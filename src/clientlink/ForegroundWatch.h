#pragma once
// Parks the main window off screen while no window of the game (or of Kalvox) is in front, and
// brings it back to where it stood as soon as one is.

#include <array>
#include <cstdint>
#include <string_view>

#include "AppState.h"
#include "ClientMatcher.h"

namespace kalvox {

inline constexpr std::array<std::string_view, 14> kWatchFragments = {
    "Ultima Online", "Torvel",  "Brimwald",      "Quendril", "Ostrafel", "Lindquar", "Dravenok",
    "Sulmerin",      "Caldrix", "Hauptformular", "Yorl",     "Wispeth",  "Fennrow",  "Kalvox"};

inline constexpr std::int32_t kParkedPosition = -5000;

// Only the first 254 characters of a title are read.
inline constexpr std::size_t kTitleLimit = 254;

// Whether the title (cut to its first 254 bytes) holds a fragment of the watch list,
// case-sensitively, anywhere.
bool titleHoldsFragment(std::string_view title) noexcept;

enum class WindowState { Normal, Minimized, Maximized };

// What the watch uses of the main window: its outer top-left corner and its state.
class WatchedWindow {
 public:
  virtual ~WatchedWindow() = default;
  virtual std::int32_t left() const = 0;
  virtual std::int32_t top() const = 0;
  virtual void setLeft(std::int32_t left) = 0;
  virtual void setTop(std::int32_t top) = 0;
  virtual WindowState state() const = 0;
};

// Whether the window in front keeps the main window on screen: its title holds a fragment of the
// watch list, or the matcher takes it for the game client, whatever its title says.
bool keepsMainWindowOnScreen(const TopLevelWindow& inFront, const ClientMatcher& matcher);

// One tick's decision: park, bring back, or leave the window. found: whether the window in front
// keeps the main window on screen.
void watchTickWith(bool found, WatchedWindow& window, HauptformularState& state);
// The same for the foreground title alone.
void watchTick(std::string_view foregroundTitle, WatchedWindow& window, HauptformularState& state);

}  // namespace kalvox
