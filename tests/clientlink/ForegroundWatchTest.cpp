#include <gtest/gtest.h>

#include <string>

#include "ForegroundWatch.h"

namespace kalvox {
namespace {

class FakeWindow : public WatchedWindow {
 public:
  std::int32_t x = 0, y = 0;
  WindowState windowState = WindowState::Normal;
  int moves = 0;

  std::int32_t left() const override { return x; }
  std::int32_t top() const override { return y; }
  void setLeft(std::int32_t left) override { x = left, ++moves; }
  void setTop(std::int32_t top) override { y = top, ++moves; }
  WindowState state() const override { return windowState; }
};

// The watch list, written out here rather than taken from the program, so that a fragment
// misspelt, shortened or dropped there shows.
constexpr const char* kFragments[] = {"Ultima Online", "Torvel",        "Brimwald", "Quendril", "Ostrafel",
                                      "Lindquar",      "Dravenok",      "Sulmerin", "Caldrix",  "Hauptformular",
                                      "Yorl",          "Wispeth",       "Fennrow",  "Kalvox"};

TEST(TitleFragments, EachFragmentIsFoundAnywhereInATitleAndOnlyWhole) {
  for (const std::string fragment : kFragments) {
    SCOPED_TRACE(fragment);
    EXPECT_TRUE(titleHoldsFragment(fragment));
    EXPECT_TRUE(titleHoldsFragment(fragment + " - Held"));
    EXPECT_TRUE(titleHoldsFragment("Mein " + fragment + " 2"));
    EXPECT_TRUE(titleHoldsFragment("[x]" + fragment));
    EXPECT_FALSE(titleHoldsFragment(fragment.substr(0, fragment.size() - 1)));
    EXPECT_FALSE(titleHoldsFragment(fragment.substr(1)));
  }
}

TEST(TitleFragments, CaseCountsAndOnlyTheFirst254CharactersAreRead) {
  EXPECT_FALSE(titleHoldsFragment("ultima online"));
  EXPECT_FALSE(titleHoldsFragment("KALVOX"));
  EXPECT_FALSE(titleHoldsFragment("Ultima  Online"));
  EXPECT_FALSE(titleHoldsFragment(""));
  EXPECT_FALSE(titleHoldsFragment("Info"));
  const std::string pad(248, '-');
  EXPECT_TRUE(titleHoldsFragment(pad + "Kalvox"));    // ends at character 254
  EXPECT_FALSE(titleHoldsFragment(pad + "-Kalvox"));  // reaches character 255
}

struct TickCase {
  const char* name;
  std::uint8_t onScreen;
  bool found;
  WindowState windowState;
  bool moves;
  std::uint8_t onScreenAfter;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class WatchTable : public testing::TestWithParam<TickCase> {};

TEST_P(WatchTable, ParksAndBringsBackAsTheStateTableSays) {
  const auto& c = GetParam();
  FakeWindow window;
  window.x = 120, window.y = 80, window.windowState = c.windowState;
  HauptformularState state;
  state.OnScreen = c.onScreen, state.SavedLeft = 10, state.SavedTop = 20;
  watchTick(c.found ? "Ultima Online" : "Texteditor", window, state);
  EXPECT_EQ(state.OnScreen, c.onScreenAfter);
  if (!c.moves) {
    EXPECT_EQ(window.moves, 0);
    EXPECT_EQ(state.SavedLeft, 10);
  } else if (c.onScreen == 1) {  // parked: remembered where it stood
    EXPECT_EQ(std::pair(window.x, window.y), std::pair(-5000, -5000));
    EXPECT_EQ(std::pair(state.SavedLeft, state.SavedTop), std::pair(120, 80));
  } else {  // brought back to the saved place
    EXPECT_EQ(std::pair(window.x, window.y), std::pair(10, 20));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WatchTable,
    testing::Values(TickCase{"OnScreenNotFoundNormal", 1, false, WindowState::Normal, true, 0},
                    TickCase{"OnScreenNotFoundMinimized", 1, false, WindowState::Minimized, false, 1},
                    TickCase{"OnScreenNotFoundMaximized", 1, false, WindowState::Maximized, false, 1},
                    TickCase{"OnScreenFound", 1, true, WindowState::Normal, false, 1},
                    TickCase{"ParkedFoundNormal", 0, true, WindowState::Normal, true, 1},
                    TickCase{"ParkedFoundMaximized", 0, true, WindowState::Maximized, true, 1},
                    TickCase{"ParkedFoundMinimized", 0, true, WindowState::Minimized, false, 0},
                    TickCase{"ParkedNotFoundNormal", 0, false, WindowState::Normal, false, 0},
                    TickCase{"ParkedNotFoundMinimized", 0, false, WindowState::Minimized, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ForegroundWatch, StartsParkedAndReturnsToTheStartPositionThenParksAndComesBack) {
  FakeWindow window;
  window.x = 300, window.y = 40;
  HauptformularState state;  // as after start-up: saved place set, OnScreen 0
  state.SavedLeft = 300, state.SavedTop = 40;
  watchTick("Anderes Programm", window, state);  // never parked before the first return
  EXPECT_EQ(window.moves, 0);
  window.x = 500;                                // moved by the user before the first return
  watchTick("Kalvox 5.2", window, state);
  EXPECT_EQ(std::pair(window.x, window.y), std::pair(300, 40));
  watchTick("", window, state);                  // no foreground window
  EXPECT_EQ(std::pair(window.x, window.y), std::pair(-5000, -5000));
  watchTick("Ultima Online", window, state);
  EXPECT_EQ(std::pair(window.x, window.y), std::pair(300, 40));
}

// Today's clients keep the main window on screen whatever their title says; a window that only
// speaks of one does not, while a fragment of the watch list still does.
TEST(ForegroundWatch, AClientTheMatcherKnowsKeepsTheWindowAsAFragmentDoes) {
  const ClientMatcher withRule({{"", "MeinShard.exe", "", "Spielfenster.txt, Zeile 1"}});
  struct Case {
    const char* name;
    TopLevelWindow inFront;
    bool builtIn;    // kept by the built-in rules
    bool withRules;  // kept once the player's rule counts too
  };
  const Case cases[] = {
      {"ClassicUO with a plugin's title", {5, "SDL_app", "", "[Razor] Held", "ClassicUO.exe"}, true, true},
      {"ClassicUO on Linux", {5, "ClassicUO.bin.x86_64", "ClassicUO.bin.x86_64", "ClassicUO - 1.1.0.20", "ClassicUO.bin.x86_64"}, true, true},
      // Its class is its program's name: one fact, as for a plugin's window in its process.
      {"ClassicUO on Linux before its title", {5, "ClassicUO.bin.x86_64", "ClassicUO.bin.x86_64", "", "ClassicUO.bin.x86_64"}, false, false},
      {"the browser tab", {6, "firefox", "Navigator", "ClassicUO - Download", "firefox"}, false, false},
      {"another SDL program", {6, "SDL_app", "", "DOOM", "Doom.exe"}, false, false},
      {"a folder named as the game", {6, "CabinetWClass", "", "Ultima Online", "explorer.exe"}, true, true},
      {"Kalvox itself", {6, "kalvox", "kalvox", "Kalvox 5.2", "kalvox"}, true, true},
      {"the player's client", {7, "Fenster", "", "Mein Shard", "MeinShard.exe"}, false, true},
      {"no window in front", {0, "", "", "", ""}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keepsMainWindowOnScreen(c.inFront, ClientMatcher::builtIn()), c.builtIn);
    EXPECT_EQ(keepsMainWindowOnScreen(c.inFront, withRule), c.withRules);
  }
}

}  // namespace
}  // namespace kalvox
