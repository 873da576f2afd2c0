// Random lines over every printable Windows-1252 character, typed through the real X11 layer into
// the stand-in clients under Xvfb and under Xwayland in GNOME's (mutter), wlroots' (sway) and
// KDE's (kwin) Wayland sessions, with the US and the German keyboard, on an idle and on a loaded
// machine: most characters are missing from the keyboard map, so the spare keycodes change binding
// again and again, and every line must still arrive exactly.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "PrintableText.h"
#include "ScriptedDialogs.h"
#include "SendToUO.h"
#include "StandIn.h"
#include "TempDir.h"
#include "VirtualXServer.h"
#include "X11WindowSystem.h"

namespace kalvox::test {
namespace {

using namespace std::chrono_literals;

constexpr int kLines = 200;
constexpr std::size_t kLongestLine = 60;

struct Row {
  Session session;
  std::string layout;
  Toolkit toolkit;
  bool loaded;
};

std::string rowName(const Row& row) {
  return sessionName(row.session) + "_" + row.layout + "_" + toolkitName(row.toolkit) + (row.loaded ? "_Loaded" : "");
}
void PrintTo(const Row& row, std::ostream* out) { *out << rowName(row); }

// Both cores kept busy while it lives, as by a game and a browser beside the typing.
class CpuLoad {
 public:
  CpuLoad() {
    for (int i = 0; i < 2; ++i) spinners_.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{"sh", "-c", "while :; do :; done"}));
  }

 private:
  std::vector<std::unique_ptr<ChildProcess>> spinners_;
};

std::string visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, c >= 0x20 && c < 0x7F ? "%c" : "<%02X>", c);
    out += hex;
  }
  return out;
}

class WholeSetTyping : public testing::TestWithParam<Row> {};

TEST_P(WholeSetTyping, RandomLinesOfEveryPrintableCharacterArriveExactly) {
  const Row& row = GetParam();
  VirtualXServer server(row.session, row.layout);
  TempDir temp;
  const auto load = row.loaded ? std::make_unique<CpuLoad>() : nullptr;
  StandIn client(server, temp.file("client.log"), {}, row.toolkit);
  X11WindowSystem windows(server.name().c_str());
  ScriptedDialogs dialogs;

  const std::string all = printableWindows1252();
  std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(testing::UnitTest::GetInstance()->current_test_info()->name())));
  std::uniform_int_distribution<std::size_t> length(1, kLongestLine), pick(0, all.size() - 1);
  std::vector<std::string> lines;
  std::string expected;
  for (int i = 0; i < kLines; ++i) {
    std::string line(length(random), ' ');
    for (char& c : line) c = all[pick(random)];
    SendToUO(line, windows, dialogs);
    lines.push_back(line);
    expected += sentLine(line);
  }
  client.waitForReceived(expected.size(), 60s);
  const std::string received = client.received();
  ASSERT_TRUE(dialogs.shown.empty());
  if (received == expected) return;
  // Line by line, to show where it went wrong.
  std::size_t pos = 0;
  int wrong = 0;
  for (const auto& line : lines) {
    const std::string want = sentLine(line);
    const std::string got = received.substr(std::min(pos, received.size()), want.size());
    if (got != want && ++wrong <= 5) ADD_FAILURE() << "sent " << visible(want) << "\n got " << visible(got);
    pos += want.size();
  }
  FAIL() << wrong << " of " << kLines << " lines arrived wrong; received " << received.size() << " bytes, expected "
         << expected.size();
}

// Each compositor with the US and the German keyboard, idle and loaded, the stand-ins taking turns;
// Xvfb without and with a window manager the same with each keyboard.
INSTANTIATE_TEST_SUITE_P(, WholeSetTyping,
                         testing::Values(Row{Session::Mutter, "us", Toolkit::Xlib, false},
                                         Row{Session::Mutter, "de", Toolkit::Sdl2, false},
                                         Row{Session::Mutter, "us", Toolkit::Sdl2, true},
                                         Row{Session::Mutter, "de", Toolkit::Xlib, true},
                                         Row{Session::Sway, "us", Toolkit::Sdl2, false},
                                         Row{Session::Sway, "de", Toolkit::Xlib, false},
                                         Row{Session::Sway, "us", Toolkit::Xlib, true},
                                         Row{Session::Sway, "de", Toolkit::Sdl2, true},
                                         Row{Session::KWin, "us", Toolkit::Xlib, false},
                                         Row{Session::KWin, "de", Toolkit::Sdl2, false},
                                         Row{Session::KWin, "us", Toolkit::Sdl2, true},
                                         Row{Session::KWin, "de", Toolkit::Xlib, true},
                                         Row{Session::Xvfb, "us", Toolkit::Sdl2, false},
                                         Row{Session::Xvfb, "de", Toolkit::Xlib, true},
                                         Row{Session::XvfbOpenbox, "us", Toolkit::Xlib, true},
                                         Row{Session::XvfbOpenbox, "de", Toolkit::Sdl2, false}),
                         [](const auto& info) { return rowName(info.param); });

}  // namespace
}  // namespace kalvox::test
