// A save killed at any moment (SIGKILL, as a crash, a power cut of the process, or the user's
// task manager would) leaves the file either as it was or as the save meant it, byte for byte,
// and its temporary file does not stay behind for good: the next save of the same file removes
// what a killed save left.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "ChildSaver.h"
#include "LineFile.h"
#include "Options.h"
#include "TempDir.h"

namespace kalvox::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKills = 300;

LineList macroLines(std::size_t count, const std::string& tag) {
  LineList lines;
  for (std::size_t i = 0; i < count; ++i) {
    lines.append((i % 3 == 0 ? ": " : "") + tag + " Zeile " + std::to_string(i) + " \xE4\xF6\xFC mit etwas Text");
  }
  return lines;
}

// The folder's names other than the file itself: what saves left behind.
std::set<std::string> leftoverNames(const TempDir& dir, const std::string& fileName) {
  std::set<std::string> names;
  for (const auto& name : folderEntries(dir.path())) {
    if (name != fileName) names.insert(name);
  }
  return names;
}

std::size_t leftovers(const TempDir& dir, const std::string& fileName) { return leftoverNames(dir, fileName).size(); }

// How long one call of save takes here, on average.
std::chrono::microseconds timeOf(const std::function<void()>& save) {
  const auto start = Clock::now();
  for (int i = 0; i < 4; ++i) save();
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) / 4;
}

struct KillFigures {
  int kills = 0;
  int midSave = 0;  // kills that left a temporary of their own: the save was under way
  std::size_t mostLeftovers = 0;
};

// A kill tests the save only when it meets one under way; a good share must, or the test proves
// little.
void expectKillsMidSave(const KillFigures& figures) {
  EXPECT_GE(figures.midSave * 3, figures.kills) << "only " << figures.midSave << " of " << figures.kills
                                                << " kills met a save under way";
}

// Kills a child that runs saveForever at random moments, spread over a few saves' time from the
// moment the child begins, and checks the file after each kill. Every few kills one save runs to its end, which must leave
// no temporary of any killed save behind.
KillFigures killRepeatedly(const TempDir& dir, const std::string& fileName, std::chrono::microseconds saveTime,
                           const std::function<void()>& saveForever,
                           const std::function<void(const std::string&)>& checkContent,
                           const std::function<void()>& saveOnce) {
  std::mt19937 random(8);
  std::uniform_int_distribution<long> moment(0, 3 * std::max<long>(saveTime.count(), 200));
  KillFigures figures;
  for (int i = 0; i < kKills; ++i) {
    const auto before = leftoverNames(dir, fileName);
    const pid_t child = forkStartedChild(saveForever);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(child, SIGKILL);
    EXPECT_EQ(waitForChild(child), 128 + SIGKILL) << "the saving child ended by itself";
    ++figures.kills;
    checkContent(readBytes(dir.file(fileName)));
    const auto after = leftoverNames(dir, fileName);
    // Temporaries have fresh random names, so a name not there before is this child's own.
    figures.midSave += std::any_of(after.begin(), after.end(), [&](const std::string& name) { return !before.contains(name); });
    figures.mostLeftovers = std::max(figures.mostLeftovers, after.size());
    if (i % 25 == 24) {
      saveOnce();
      EXPECT_EQ(leftovers(dir, fileName), 0u) << "a whole save left temporaries of killed ones";
    }
    if (testing::Test::HasFailure()) break;
  }
  return figures;
}

TEST(KillDuringSave, AMacroFileIsAlwaysTheOldOrTheNewContentAndNoTemporaryPilesUp) {
  TempDir dir;
  const std::string path = dir.file("gross.mpd");
  const LineList first = macroLines(15000, "alt"), second = macroLines(15200, "neu");
  const std::string firstBytes = joinLines(first), secondBytes = joinLines(second);
  SaveLines(path, first);
  const auto saveTime = timeOf([&] { SaveLines(path, second); });
  SaveLines(path, first);

  const auto figures = killRepeatedly(
      dir, "gross.mpd", saveTime,
      [&] {
        for (;;) {
          SaveLines(path, second);
          SaveLines(path, first);
        }
      },
      [&](const std::string& bytes) {
        EXPECT_TRUE(bytes == firstBytes || bytes == secondBytes) << "a kill left " << bytes.size() << " bytes";
      },
      [&] { SaveLines(path, first); });
  SaveLines(path, second);
  EXPECT_EQ(readBytes(path), secondBytes);
  EXPECT_EQ(leftovers(dir, "gross.mpd"), 0u);
  expectKillsMidSave(figures);
  std::cout << "macro file of " << firstBytes.size() << " bytes, one save " << saveTime.count() << " us: "
            << figures.kills << " kills, " << figures.midSave << " met a save under way, at most "
            << figures.mostLeftovers << " at once, none after each whole save; every file whole\n";
}

TEST(KillDuringSave, TheOptionsFileKeepsEveryLineAndAWholeValue) {
  TempDir dir;
  const std::string path = optionsFilePath(dir.path());
  writeBytes(path, "Fremd|eins\r\nX|0\r\nohne Trenner\r\nDateiname|/home/spieler/a.mpd\r\n");
  const std::regex whole(
      "Fremd\\|eins\r\nX\\|[0-9]+\r\nohne Trenner\r\nDateiname\\|/home/spieler/(a|bbbbbbbbbbbbbbbbbbbbbb)\\.mpd\r\n");
  const auto saveTime = timeOf([&] { Optionen_speichern(dir.path(), key::X, "0"); });

  const auto figures = killRepeatedly(
      dir, "Optionen.dat", saveTime,
      [&] {
        for (long i = 1;; ++i) {
          Optionen_speichern(dir.path(), key::X, std::to_string(i * 7919));
          Optionen_speichern(dir.path(), key::Dateiname,
                             i % 2 ? "/home/spieler/bbbbbbbbbbbbbbbbbbbbbb.mpd" : "/home/spieler/a.mpd");
        }
      },
      [&](const std::string& bytes) { EXPECT_TRUE(std::regex_match(bytes, whole)) << bytes; },
      [&] { Optionen_speichern(dir.path(), key::X, "1"); });
  Optionen_speichern(dir.path(), key::X, "5");
  EXPECT_EQ(optionen_laden(dir.path(), key::X), "5");
  EXPECT_EQ(leftovers(dir, "Optionen.dat"), 0u);
  expectKillsMidSave(figures);
  std::cout << "options file, one save " << saveTime.count() << " us: " << figures.kills << " kills, "
            << figures.midSave << " met a save under way, at most " << figures.mostLeftovers
            << " at once, none after each whole save; every file whole\n";
}

}  // namespace
}  // namespace kalvox::test
