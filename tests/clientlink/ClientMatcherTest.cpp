/*
 * Checks how ClientMatcher picks the game client out of a list of open windows and which rule it
 * credits for the pick. Two tables feed the first test: windows that must be passed over, and
 * client windows paired with the German rule text expected from describeRule. Further tests hold
 * the built-in rules to a minimum of evidence, settle which of several clients wins, and add a
 * player's own rules to the built-in ones. Order matters throughout: window lists run from the
 * window in front last to the one furthest behind, and the rule reported is the first one the
 * chosen window meets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ClientMatcher.h"
#include "Text.h"

namespace kalvox {
namespace {

using Windows = std::vector<TopLevelWindow>;

// Windows that are no client, however much they speak of one.
const Windows kDecoys = {
    {101, "firefox", "Navigator", "ClassicUO herunterladen \x97 Mozilla Firefox", "firefox"},
    {102, "Chrome_WidgetWin_1", "", "ClassicUO - Download - Google Chrome", "chrome.exe"},
    {103, "Code", "code", "settings.json - ClassicUO - Visual Studio Code", "code"},
    {104, "CabinetWClass", "", "ClassicUO", "explorer.exe"},
    {105, "org.gnome.Nautilus", "org.gnome.Nautilus", "Ultima Online", "nautilus"},
    {106, "SDL_app", "", "DOOM", "Doom.exe"},
    {107, "SDL_app", "", "Ultima Online Fanart", "Viewer.exe"},
    {108, "client.exe", "client.exe", "Chat", "client.exe"},  // some other program called client.exe
    {109, "TazUO", "TazUO", "Einstellungen", "Editor"},        // a class name alone, from another program
    // A plugin's own window inside the client's process: under Wine and natively on Linux its
    // class is the program's name as well, so class and program tell one thing only.
    {110, "classicuo.exe", "classicuo.exe", "Razor CE v0.8.2.173", "ClassicUO.exe"},
    {111, "tazuo.exe", "tazuo.exe", "Razor CE v0.8.2.173", "TazUO.exe"},
    {112, "ClassicUO.bin.x86_64", "ClassicUO.bin.x86_64", "Razor CE v0.8.2.173", "ClassicUO.bin.x86_64"},
    {113, "TazUO", "TazUO", "Razor CE v0.8.2.173", "TazUO"},
    {114, "mono-sgen", "mono-sgen", "Razor CE v0.8.2.173", "ClassicUO.exe"},  // under mono
};

// One row of the client table. The handle is 1 in every row, while the decoys use 101 to 114, so
// the handle alone shows whether find chose the client.
struct Identity {
  const char* name;
  TopLevelWindow window;
  // Compared as a whole string, so a row fails when the right window is found through a different
  // rule.
  const char* rule;  // as describeRule says it
};

// Several windows meet more than one rule, and the expected text pins which comes first.
// "ClassicUO" fits SDL_app with its program and also SDL_app with a title fragment; the program
// rule must be named, and the title rule shows only where the program is MeinShard.exe. The text
// carries the rule's spelling, not the window's: class orionuo.exe is reported as OrionUO.exe.
// Literals are split after \x84 where the next letter is a hex digit, as in "ClassicUO", because
// the escape would otherwise swallow it.
const Identity kClients[] = {
    {"classic client", {1, "Ultima Online", "", "Ultima Online - Held (Shard)", "client.exe"},
     "Fensterklasse \x84Ultima Online\x93"},
    {"classic client under Wine", {1, "client.exe", "client.exe", "Ultima Online - Held (Shard)", ""},
     "Fensterklasse \x84" "client.exe\x93 und Titel mit \x84Ultima Online\x93"},
    {"the 3D client", {1, "Ultima Online Third Dawn", "", "Ultima Online", "uotd.exe"},
     "Fensterklasse \x84Ultima Online Third Dawn\x93"},
    {"Orion by the known class", {1, "Ultima Online Orion", "", "Orion", ""}, "Fensterklasse \x84Ultima Online Orion\x93"},
    {"Orion", {1, "Orion UO Client", "", "Ultima Online - Held (Shard)", "OrionUO.exe"},
     "Fensterklasse \x84Orion UO Client\x93"},
    {"Orion under Wine", {1, "orionuo.exe", "orionuo.exe", "Ultima Online - Held (Shard)", "OrionUO.exe"},
     "Fensterklasse \x84OrionUO.exe\x93 und Titel mit \x84Ultima Online\x93"},
    {"ClassicUO", {1, "SDL_app", "", "ClassicUO - 1.1.0.20", "ClassicUO.exe"},
     "Fensterklasse \x84SDL_app\x93 und Programm \x84" "ClassicUO.exe\x93"},
    {"ClassicUO with a plugin's title", {1, "SDL_app", "", "[Razor] Held", "ClassicUO.exe"},
     "Fensterklasse \x84SDL_app\x93 und Programm \x84" "ClassicUO.exe\x93"},
    {"ClassicUO renamed by a shard", {1, "SDL_app", "", "Held - ClassicUO [dev] - 1.1.0.20", "MeinShard.exe"},
     "Fensterklasse \x84SDL_app\x93 und Titel mit \x84" "ClassicUO\x93"},
    {"ClassicUO on Linux",
     {1, "ClassicUO.bin.x86_64", "ClassicUO.bin.x86_64", "ClassicUO - 1.1.0.20", "ClassicUO.bin.x86_64"},
     "Programm \x84" "ClassicUO.bin.x86_64\x93 und Titel mit \x84" "ClassicUO\x93"},
    {"ClassicUO on Linux with its own SDL_APP_ID",
     {1, "meinshard", "meinshard", "Held - ClassicUO - 1.1.0.20", "ClassicUO.bin.x86_64"},
     "Programm \x84" "ClassicUO.bin.x86_64\x93 und Titel mit \x84" "ClassicUO\x93"},
    {"ClassicUO under mono", {1, "mono-sgen", "mono-sgen", "ClassicUO - 1.1.0.20", "ClassicUO.exe"},
     "Programm \x84" "ClassicUO.exe\x93 und Titel mit \x84" "ClassicUO\x93"},
    {"ClassicUO under mono with its own SDL_APP_ID", {1, "ClassicUO", "ClassicUO", "Held - ClassicUO - 1.1.0.20", "ClassicUO.exe"},
     "Programm \x84" "ClassicUO.exe\x93 und Titel mit \x84" "ClassicUO\x93"},
    {"TazUO under mono", {1, "mono", "mono", "[TazUO - 3.2.0]", "TazUO.exe"},
     "Programm \x84TazUO.exe\x93 und Titel mit \x84TazUO\x93"},
    {"ClassicUO under Wine", {1, "classicuo.exe", "classicuo.exe", "Held - ClassicUO - 1.1.0.20", "ClassicUO.exe"},
     "Fensterklasse \x84" "ClassicUO.exe\x93 und Titel mit \x84" "ClassicUO\x93"},
    {"ClassicUO under Wine, its program unknown", {1, "classicuo.exe", "classicuo.exe", "ClassicUO - 1.1.0.20", ""},
     "Fensterklasse \x84" "ClassicUO.exe\x93 und Titel mit \x84" "ClassicUO\x93"},
    {"TazUO", {1, "SDL_app", "", "[TazUO - 3.2.0]", "TazUO.exe"},
     "Fensterklasse \x84SDL_app\x93 und Programm \x84TazUO.exe\x93"},
    {"TazUO of an older build", {1, "SDL_app", "", "Held - [TazUO - 2.1.0]", "ClassicUO.exe"},
     "Fensterklasse \x84SDL_app\x93 und Programm \x84" "ClassicUO.exe\x93"},
    {"TazUO on Linux", {1, "TazUO", "TazUO", "[TazUO - 3.2.0]", "TazUO"},
     "Programm \x84TazUO\x93 und Titel mit \x84TazUO\x93"},
    {"TazUO under Wine", {1, "tazuo.exe", "tazuo.exe", "Held - [TazUO - 3.2.0]", ""},
     "Fensterklasse \x84TazUO.exe\x93 und Titel mit \x84TazUO\x93"},
    {"Enhanced Client", {1, "UOSA Window", "", "Ultima Online", "UOSA.exe"},
     "Programm \x84UOSA.exe\x93 und Titel mit \x84Ultima Online\x93"},
    {"Enhanced Client under Wine", {1, "uosa.exe", "uosa.exe", "Ultima Online", ""},
     "Fensterklasse \x84UOSA.exe\x93 und Titel mit \x84Ultima Online\x93"},
};

// Each client is found among the decoys, wherever it stands in the list, by the rule named.
TEST(ClientMatcher, EachClientIsFoundAmongTheDecoysAndNoDecoyIsEver) {
  const ClientMatcher& matcher = ClientMatcher::builtIn();
  for (const Identity& client : kClients) {
    SCOPED_TRACE(client.name);
    EXPECT_TRUE(matcher.isClient(client.window));
    // With 14 decoys the client goes in at 0, 7 and 14: in front of them all, in the middle and
    // behind them all. The first value is spelled std::size_t{0} because a braced list in a
    // range-for needs one common type.
    for (std::size_t at : {std::size_t{0}, kDecoys.size() / 2, kDecoys.size()}) {
      // A fresh copy for each position, so a client inserted in an earlier round cannot be the one
      // found.
      Windows scene = kDecoys;
      // Position 14 equals end(), which insert accepts and treats as appending.
      scene.insert(scene.begin() + static_cast<std::ptrdiff_t>(at), client.window);
      const auto match = matcher.find(scene);
      // ASSERT leaves the test here, so an empty result is not dereferenced below.
      ASSERT_TRUE(match);
      EXPECT_EQ(match->window.handle, 1u);
      EXPECT_EQ(describeRule(match->rule), client.rule);
    }
  }
  // Each decoy is asked about singly first, so the trace names the culprit; then the whole list
  // and an empty list must both give no match.
  for (const TopLevelWindow& decoy : kDecoys) {
    SCOPED_TRACE(decoy.title);
    EXPECT_FALSE(matcher.isClient(decoy));
  }
  EXPECT_FALSE(matcher.find(kDecoys));
  EXPECT_FALSE(matcher.find(Windows{}));
}

// A class that is the program's name (Wine's WM_CLASS, SDL's natively on Linux) tells nothing the
// program does not, so it counts once; only the four classes no other program registers stand
// alone.
TEST(ClientMatcher, EachBuiltInRuleAsksTwoFactsOfItsOwnOrAClassOnlyTheClientHas) {
  // Compared exactly, including case, with the class name of each rule that rests on a single
  // fact.
  const std::string alone[] = {"Ultima Online", "Ultima Online Orion", "Orion UO Client", "Ultima Online Third Dawn"};
  for (const ClientRule& rule : builtInClientRules()) {
    SCOPED_TRACE(describeRule(rule));
    const bool sameFact = equalIgnoringAsciiCase(rule.className, rule.program);
    // Class SDL_app with program ClassicUO.exe gives 1 + 1 + 0 = 2. A class equal to the program
    // gives 1 + 0, so such a rule needs a title fragment as well to reach 2.
    const int facts = !rule.className.empty() + (!rule.program.empty() && !sameFact) + !rule.titleFragment.empty();
    if (facts < 2) {
      // A rule with only a program or only a title fails here too, since its empty class name is
      // not in the list.
      EXPECT_NE(std::find(std::begin(alone), std::end(alone), rule.className), std::end(alone));
    }
  }
}

// The player means the client they had in front last, whichever rule finds it; the rule named
// is the first that window meets.
TEST(ClientMatcher, OfTheWindowsSomeRuleFindsTheOneInFrontLastWins) {
  // The handles are distinct, so the number expected in each case identifies one window.
  const TopLevelWindow classic{7, "Ultima Online", "", "Ultima Online - Held", "client.exe"};
  const TopLevelWindow olderClassic{8, "Ultima Online", "", "Ultima Online - Zweiter", ""};
  const TopLevelWindow orion{9, "Ultima Online Orion", "", "Orion", ""};
  const TopLevelWindow classicUO{10, "SDL_app", "", "ClassicUO", "ClassicUO.exe"};
  const TopLevelWindow browser{11, "firefox", "Navigator", "ClassicUO herunterladen", "firefox"};
  const ClientMatcher& matcher = ClientMatcher::builtIn();
  struct Case {
    const char* name;
    Windows windows;  // the one in front last first
    WindowHandle chosen;
    const char* rule;
  };
  // Pairs appear in both orders, so neither the order of the rules nor the handle can decide. In
  // the look-alike case the list is 11, 9, 10: the browser meets no rule, so 9 wins as the first
  // client after it.
  const Case cases[] = {
      {"ClassicUO in front over a classic client behind", {classicUO, classic}, 10,
       "Fensterklasse \x84SDL_app\x93 und Programm \x84" "ClassicUO.exe\x93"},
      {"the classic client in front over ClassicUO", {classic, orion, classicUO}, 7, "Fensterklasse \x84Ultima Online\x93"},
      {"Orion in front over the classic client", {orion, classic}, 9, "Fensterklasse \x84Ultima Online Orion\x93"},
      {"a look-alike in front is passed over", {browser, orion, classicUO}, 9, "Fensterklasse \x84Ultima Online Orion\x93"},
      {"of two classic clients the one in front last", {olderClassic, classic}, 8, "Fensterklasse \x84Ultima Online\x93"},
      {"the other way round", {classic, olderClassic}, 7, "Fensterklasse \x84Ultima Online\x93"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto match = matcher.find(c.windows);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->window.handle, c.chosen);
    EXPECT_EQ(describeRule(match->rule), c.rule);
  }
}

TEST(ClientMatcher, ThePlayersRulesFindTheirClientLikeTheBuiltInOnesAndNameTheirLine) {
  // The fields are class, program, title fragment and the origin that describeRule puts before the
  // rule. These rules join the built-in ones rather than replacing them, as the classic client
  // found further down shows.
  const ClientMatcher matcher({{"", "MeinShard.exe", "", "Spielfenster.txt, Zeile 2"},
                               {"MeinShardFenster", "", "", "Spielfenster.txt, Zeile 3"}});
  const TopLevelWindow shard{20, "MeinShardFenster", "", "Mein Shard", "meinshard.exe"};
  const TopLevelWindow classic{7, "Ultima Online", "", "Ultima Online - Held", ""};
  // Shares its title with the shard window but neither class nor program, so it must be passed
  // over although it is in front.
  const TopLevelWindow stranger{21, "Irgendwas", "", "Mein Shard", "x.exe"};

  auto match = matcher.find(Windows{stranger, shard});
  ASSERT_TRUE(match);
  EXPECT_EQ(match->window.handle, 20u);
  EXPECT_EQ(describeRule(match->rule), "Spielfenster.txt, Zeile 2: Programm \x84MeinShard.exe\x93");
  match = matcher.find(Windows{shard, classic});
  ASSERT_TRUE(match);
  EXPECT_EQ(match->window.handle, 20u) << "in front last";
  // The same two windows the other way round: a player's rule gets no precedence over a built-in
  // one.
  match = matcher.find(Windows{classic, shard});
  ASSERT_TRUE(match);
  EXPECT_EQ(match->window.handle, 7u);
  EXPECT_TRUE(matcher.isClient(shard));
  // Player rules belong to the matcher they were given to; the shared built-in matcher does not
  // learn them.
  EXPECT_FALSE(ClientMatcher::builtIn().isClient(shard));
  // A rule without any fact takes no window.
  EXPECT_FALSE(ClientMatcher({{"", "", "", "leer"}}).isClient(stranger));
}

}  // namespace
}  // namespace kalvox
