// Typing into the X11 stand-in client under Xvfb (or the Xwayland of a headless Wayland session):
// Kalvox's X11 layer beside `xdotool type --delay 0`, the same lines into the same kind of client,
// rounds taken in turn.
//
//   kalvox-typing-bench [--chars N] [--rounds R] [--settle MS] [--ping on|off]
//                       [--session xvfb|mutter|sway] [--text ascii|whole-set]
//
// --session   where the client runs (default xvfb, no window manager)
// --text      only this text (default both)
// --settle sets how long a spare keycode keeps its binding after a press (X11Timing::remapSettle),
// to measure what that wait costs; the program's own value is the default. --ping off makes the
// layer wait out that time instead of asking the client (which answers pings) whether it has read
// the keys.
//
// Two texts: printable ASCII, and the whole printable Windows-1252 set (most of it missing from
// the US keyboard map). Prints one line per text and typist:
//   typing <text> <typist> chars_per_s=<median> exact_lines=<worst round>/<lines> wrong_chars=<worst>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "PrintableText.h"
#include "StandIn.h"
#include "TempDir.h"
#include "VirtualXServer.h"
#include "Win1252.h"
#include "X11WindowSystem.h"

namespace {

using namespace std::chrono_literals;
using kalvox::test::printableWindows1252;
using kalvox::test::StandIn;
using kalvox::test::VirtualXServer;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kLineLength = 40;
int logCount = 0;  // each client its own log
kalvox::X11Timing timing;

std::string printableAscii() {
  std::string all;
  for (int byte = 0x20; byte < 0x7F; ++byte) all += static_cast<char>(byte);
  return all;
}

std::vector<std::string> randomLines(const std::string& alphabet, std::size_t chars, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::vector<std::string> lines;
  for (std::size_t done = 0; done < chars; done += kLineLength) {
    std::string line;
    for (std::size_t i = 0; i < std::min(kLineLength, chars - done); ++i) line += alphabet[pick(random)];
    lines.push_back(line);
  }
  return lines;
}

struct Round {
  double charsPerSecond = 0;
  std::size_t exactLines = 0;
  std::size_t wrongChars = 0;
};

// Compares what arrived, line by line (Return ends a line), with what was sent.
Round check(const std::vector<std::string>& sent, const std::string& received, double seconds) {
  Round round;
  std::size_t chars = 0;
  std::vector<std::string> got;
  std::string current;
  for (char c : received) {
    if (c == '\r' || c == '\n') {  // the Return key; xdotool types a line feed
      got.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) got.push_back(current);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    chars += sent[i].size();
    const std::string arrived = i < got.size() ? got[i] : std::string();
    if (arrived == sent[i]) {
      ++round.exactLines;
      continue;
    }
    if (std::getenv("KALVOX_BENCH_VERBOSE") != nullptr) {
      std::fprintf(stderr, "sent    %s\narrived %s\n", kalvox::win1252ToUtf8(sent[i]).c_str(),
                   kalvox::win1252ToUtf8(arrived).c_str());
    }
    std::size_t wrong = std::max(sent[i].size(), arrived.size());
    for (std::size_t k = 0; k < std::min(sent[i].size(), arrived.size()); ++k) wrong -= sent[i][k] == arrived[k];
    round.wrongChars += wrong;
  }
  round.charsPerSecond = static_cast<double>(chars) / seconds;
  return round;
}

std::size_t expectedBytes(const std::vector<std::string>& lines) {
  std::size_t total = 0;
  for (const auto& line : lines) total += line.size() + 1;
  return total;
}

// Waits until the client has everything, or nothing more arrives for a second.
std::string settledReceived(const StandIn& client, std::size_t expected) {
  std::string last = client.received();
  for (auto quiet = Clock::now(); Clock::now() - quiet < 1s;) {
    if (last.size() >= expected) break;
    std::this_thread::sleep_for(20ms);
    std::string now = client.received();
    if (now != last) quiet = Clock::now();
    last = std::move(now);
  }
  return last;
}

Round typeWithKalvox(VirtualXServer& server, kalvox::test::TempDir& temp, const std::vector<std::string>& lines,
                     int) {
  StandIn client(server, temp.file("kalvox-" + std::to_string(++logCount) + ".log"));
  kalvox::X11WindowSystem windows(server.name().c_str(), timing);
  const auto window = windows.findWindowByClass("Ultima Online");
  windows.bringToFront(window);
  const auto start = Clock::now();
  for (const auto& line : lines) {
    windows.typeIntoWindow(window, line);
    windows.tapKey(kalvox::Key::Return, window);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return check(lines, settledReceived(client, expectedBytes(lines)), seconds);
}

Round typeWithXdotool(VirtualXServer& server, kalvox::test::TempDir& temp, const std::vector<std::string>& lines,
                      int) {
  StandIn client(server, temp.file("xdotool-" + std::to_string(++logCount) + ".log"));
  {
    kalvox::X11WindowSystem windows(server.name().c_str());
    windows.bringToFront(windows.findWindowByClass("Ultima Online"));
  }
  std::string text;
  for (const auto& line : lines) text += kalvox::win1252ToUtf8(line) + "\n";
  const auto start = Clock::now();
  if (server.run({"xdotool", "type", "--delay", "0", text}) != 0) std::fprintf(stderr, "xdotool failed\n");
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return check(lines, settledReceived(client, expectedBytes(lines)), seconds);
}

void report(const char* text, const char* typist, std::vector<Round> rounds, std::size_t lineCount) {
  std::sort(rounds.begin(), rounds.end(), [](const Round& a, const Round& b) { return a.charsPerSecond < b.charsPerSecond; });
  std::size_t worstExact = lineCount, worstWrong = 0;
  for (const auto& r : rounds) {
    worstExact = std::min(worstExact, r.exactLines);
    worstWrong = std::max(worstWrong, r.wrongChars);
  }
  std::printf("typing %s %s chars_per_s=%.0f exact_lines=%zu/%zu wrong_chars=%zu\n", text, typist,
              rounds[rounds.size() / 2].charsPerSecond, worstExact, lineCount, worstWrong);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t chars = 2000;
  int rounds = 3;
  std::string session = "xvfb", only;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--chars") chars = std::stoul(argv[i + 1]);
    else if (arg == "--rounds") rounds = std::stoi(argv[i + 1]);
    else if (arg == "--settle") timing.remapSettle = std::chrono::milliseconds(std::stoi(argv[i + 1]));
    else if (arg == "--ping") timing.pingFence = std::string(argv[i + 1]) != "off";
    else if (arg == "--session") session = argv[i + 1];
    else if (arg == "--text") only = argv[i + 1];
  }
  using kalvox::test::Session;
  VirtualXServer server(session == "mutter" ? Session::Mutter : session == "sway" ? Session::Sway : Session::Xvfb);
  kalvox::test::TempDir temp;
  const std::pair<const char*, std::string> texts[] = {{"ascii", printableAscii()},
                                                        {"whole-set", printableWindows1252()}};
  for (const auto& [name, alphabet] : texts) {
    if (!only.empty() && only != name) continue;
    std::vector<Round> ours, theirs;
    for (int round = 0; round < rounds; ++round) {
      const auto lines = randomLines(alphabet, chars, 1000u + static_cast<unsigned>(round));
      // In turn, so both see the same machine load.
      ours.push_back(typeWithKalvox(server, temp, lines, round));
      theirs.push_back(typeWithXdotool(server, temp, lines, round));
    }
    const std::size_t lineCount = (chars + kLineLength - 1) / kLineLength;
    report(name, "kalvox", ours, lineCount);
    report(name, "xdotool", theirs, lineCount);
  }
  return 0;
}
