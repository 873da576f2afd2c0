// A save killed at any moment (SIGKILL, as a crash, a power cut of the process, or the user's
// task manager would) leaves the file either as it was or as the save meant it, byte for byte,
// and its temporary file does not stay behind for good: the next save of the same file removes
// what a killed save left.

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "ChildSaver.h"
#include "LineFile.h"
#include "Options.h"
#include "SaveCalls.h"
#include "TempDir.h"

namespace kalvox::test {
namespace {

using Clock = std::chrono::steady_clock;

// Kills go on until this many met a save under way, which is what the test is about...
constexpr int kKillsMidSave = 100;
// ...or until this much time has passed, when the test gives up and says so.
constexpr auto kGiveUpAfter = std::chrono::seconds(120);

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
  std::chrono::microseconds span{0};  // the kill moments' spread when the kills ended
};

// However slow the machine, a few saves of the big file take less than this.
constexpr std::chrono::microseconds kLongestSpan = std::chrono::seconds(1);

// A kill tests the save only when it meets one under way: enough of them must have.
void expectKillsMidSave(const KillFigures& figures) {
  EXPECT_GE(figures.midSave, kKillsMidSave)
      << "gave up after " << kGiveUpAfter.count() << " s: only " << figures.midSave << " of " << figures.kills
      << " kills met a save under way (kill moments spread over up to " << figures.span.count() << " us)";
}

// What the saving child has done so far, in memory it shares with the test.
struct SaveProgress {
  std::atomic<long> temporaries{0};  // temporaries made (and locked) by its saves
  std::atomic<long> wholeSaves{0};
};

// The progress of the one saving child, mapped shared before the fork.
class SharedProgress {
 public:
  SharedProgress()
      : progress_(static_cast<SaveProgress*>(
            mmap(nullptr, sizeof(SaveProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))) {
    if (progress_ == MAP_FAILED) throw std::runtime_error("mmap failed");
    new (progress_) SaveProgress;
  }
  ~SharedProgress() { munmap(progress_, sizeof(SaveProgress)); }
  SharedProgress(const SharedProgress&) = delete;
  SharedProgress& operator=(const SharedProgress&) = delete;
  SaveProgress& operator*() { return *progress_; }
  SaveProgress* operator->() { return progress_; }

 private:
  SaveProgress* progress_;
};

// In the child: a save locks its new temporary with a blocking exclusive lock (other saves'
// temporaries are only tried), so that lock marks a save under way.
SaveProgress* childProgress = nullptr;
int countingLock(int fd, int operation) {
  if (operation == LOCK_EX) ++childProgress->temporaries;
  return flock(fd, operation);
}

// Waits until the child has made its first temporary; false when it has not after a long while.
bool waitForFirstTemporary(SaveProgress& progress) {
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (progress.temporaries == 0) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return true;
}

// Kills a child that runs save(0), save(1), ... at random moments once its first save is under
// way, and checks the file after each kill, until enough kills met a save under way. The
// moments count from what the child does, not from a save's time measured once (a save takes
// 2 ms on an idle machine and ten times that on a busy one, and a new process may wait long to
// run): from its first temporary, over a span that narrows when a kill finds two whole saves
// behind it and widens when it finds none, so the kills keep landing in the first save and just
// after it, however fast the machine is now.
// Every few kills one save runs to its end, which must leave no temporary of any killed save.
KillFigures killRepeatedly(const TempDir& dir, const std::string& fileName, std::chrono::microseconds saveTime,
                           const std::function<void(long step)>& save,
                           const std::function<void(const std::string&)>& checkContent,
                           const std::function<void()>& saveOnce) {
  std::mt19937 random(8);
  KillFigures figures;
  figures.span = std::max(3 * saveTime, std::chrono::microseconds(200));
  const auto giveUp = Clock::now() + kGiveUpAfter;
  SharedProgress progress;
  while (figures.midSave < kKillsMidSave && Clock::now() < giveUp) {
    const auto before = leftoverNames(dir, fileName);
    progress->temporaries = 0;
    progress->wholeSaves = 0;
    const pid_t child = forkStartedChild([&] {
      childProgress = &*progress;
      fs::saveCalls().lockFile = &countingLock;
      for (long step = 0;; ++step) {
        save(step);
        ++progress->wholeSaves;
      }
    });
    const bool began = waitForFirstTemporary(*progress);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long>(0, figures.span.count())(random)));
    kill(child, SIGKILL);
    EXPECT_EQ(waitForChild(child), 128 + SIGKILL) << "the saving child ended by itself";
    EXPECT_TRUE(began) << "the saving child made no temporary in 30 s";
    ++figures.kills;
    checkContent(readBytes(dir.file(fileName)));
    const auto after = leftoverNames(dir, fileName);
    // Temporaries have fresh random names, so a name not there before is this child's own.
    const bool midSave =
        std::any_of(after.begin(), after.end(), [&](const std::string& name) { return !before.contains(name); });
    figures.midSave += midSave;
    // About one save's time: every moment of the first save, its rename and just after it.
    if (progress->wholeSaves >= 2) figures.span = std::max(figures.span * 4 / 5, std::chrono::microseconds(100));
    if (progress->wholeSaves == 0) figures.span = std::min(figures.span * 5 / 4, kLongestSpan);
    figures.mostLeftovers = std::max(figures.mostLeftovers, after.size());
    if (figures.kills % 25 == 0) {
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
      [&](long step) { SaveLines(path, step % 2 ? first : second); },
      [&](const std::string& bytes) {
        EXPECT_TRUE(bytes == firstBytes || bytes == secondBytes) << "a kill left " << bytes.size() << " bytes";
      },
      [&] { SaveLines(path, first); });
  SaveLines(path, second);
  EXPECT_EQ(readBytes(path), secondBytes);
  EXPECT_EQ(leftovers(dir, "gross.mpd"), 0u);
  expectKillsMidSave(figures);
  std::cout << "macro file of " << firstBytes.size() << " bytes, one save " << saveTime.count() << " us: "
            << figures.kills << " kills over up to " << figures.span.count() << " us, " << figures.midSave
            << " met a save under way, at most "
            << figures.mostLeftovers << " at once, none after each whole save"
            << (testing::Test::HasFailure() ? "\n" : "; every file whole\n");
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
      [&](long step) {
        if (step % 2 == 0) {
          Optionen_speichern(dir.path(), key::X, std::to_string((step + 1) * 7919));
        } else {
          Optionen_speichern(dir.path(), key::Dateiname,
                             step % 4 == 1 ? "/home/spieler/bbbbbbbbbbbbbbbbbbbbbb.mpd" : "/home/spieler/a.mpd");
        }
      },
      [&](const std::string& bytes) { EXPECT_TRUE(std::regex_match(bytes, whole)) << bytes; },
      [&] { Optionen_speichern(dir.path(), key::X, "1"); });
  Optionen_speichern(dir.path(), key::X, "5");
  EXPECT_EQ(optionen_laden(dir.path(), key::X), "5");
  EXPECT_EQ(leftovers(dir, "Optionen.dat"), 0u);
  expectKillsMidSave(figures);
  std::cout << "options file, one save " << saveTime.count() << " us: " << figures.kills << " kills over up to "
            << figures.span.count() << " us, "
            << figures.midSave << " met a save under way, at most " << figures.mostLeftovers
            << " at once, none after each whole save"
            << (testing::Test::HasFailure() ? "\n" : "; every file whole\n");
}

}  // namespace
}  // namespace kalvox::test
