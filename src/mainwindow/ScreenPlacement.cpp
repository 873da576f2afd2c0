/*
 * Tests the window's rectangle against the screens and moves it only when none overlaps it; its
 * size stays as it was.
 */
#include "ScreenPlacement.h"

#include <algorithm>

namespace kalvox::mainwindow {
namespace {

bool overlaps(const Rect& a, const Rect& b) noexcept {
  // Summed in 64 bits: left 2147483000 plus width 800 would overflow 32.
  const auto right = [](const Rect& r) { return static_cast<std::int64_t>(r.left) + r.width; };
  const auto bottom = [](const Rect& r) { return static_cast<std::int64_t>(r.top) + r.height; };
  // Strict comparisons, so touching is not overlapping: a window at left 1920 is off a screen
  // spanning 0 to 1920.
  return a.left < right(b) && b.left < right(a) && a.top < bottom(b) && b.top < bottom(a);
}

}  // namespace

bool onAnyScreen(const Rect& window, const ScreenLayout& layout) noexcept {
  return std::any_of(layout.screens.begin(), layout.screens.end(),
                     [&](const Rect& screen) { return overlaps(window, screen); });
}

Rect placeOnScreen(const Rect& window, const ScreenLayout& layout) noexcept {
  // Without any screen information there is nothing better to offer.
  if (layout.screens.empty() || onAnyScreen(window, layout)) return window;
  Rect placed = window;
  placed.left = layout.primary.left;
  placed.top = layout.primary.top;
  return placed;
}

}  // namespace kalvox::mainwindow
