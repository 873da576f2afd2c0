#include <gtest/gtest.h>

#include "ScreenPlacement.h"

namespace kalvox::mainwindow {
namespace {

TEST(ScreenPlacement, KeepsEveryWindowThatShowsAtLeastOnePixel) {
  const ScreenLayout layout{{{0, 0, 1920, 1080}, {1920, -200, 1280, 1024}}, {0, 0, 1920, 1040}};
  struct Case {
    Rect window;
    bool kept;
  };
  for (const Case& c : {
           Case{{0, 0, 301, 175}, true},
           Case{{-300, -174, 301, 175}, true},     // one pixel in the top-left corner
           Case{{-301, 0, 301, 175}, false},       // ends just left of the screen
           Case{{3199, -300, 301, 175}, true},     // one column on the second screen
           Case{{3200, 100, 301, 175}, false},     // right of everything
           Case{{100, 1080, 301, 175}, false},     // below the first screen, beside the second's bottom
           Case{{-5000, -5000, 301, 175}, false},  // parked
       }) {
    const Rect placed = placeOnScreen(c.window, layout);
    EXPECT_EQ(onAnyScreen(c.window, layout), c.kept) << c.window.left << "," << c.window.top;
    if (c.kept) {
      EXPECT_EQ((std::pair{placed.left, placed.top}), (std::pair{c.window.left, c.window.top}));
    } else {
      EXPECT_EQ((std::pair{placed.left, placed.top}), (std::pair{0, 0}));
    }
    EXPECT_EQ((std::pair{placed.width, placed.height}), (std::pair{c.window.width, c.window.height}));
  }
}

TEST(ScreenPlacement, LeavesThePositionAloneWhenNoScreenIsKnown) {
  const Rect window{-9000, 40, 301, 175};
  EXPECT_EQ(placeOnScreen(window, {}).left, -9000);
}

}  // namespace
}  // namespace kalvox::mainwindow
