// One line sent with kalvox-send, start to exit, on a desktop with many windows: Xvfb managed by
// openbox, N plain top-level windows of another program, and the X11 stand-in client. Two (or
// more) builds of kalvox-send take turns, so each sees the same load.
//
//   kalvox-send-latency [--windows N] [--runs R] LABEL=PATH [LABEL=PATH...]
//
// Prints one line per build:
//   send <label> cpu_ms=<median> cpu_min_ms=<least> wall_ms=<median> exact=<lines that arrived whole>/<runs>
//
//   kalvox-send-latency --classicuo [--runs R] PATH
//
// The same into a stand-in that takes text as ClassicUO does (60 frames a second), a plain line
// and the same line as an emote taking turns, and prints what the chat mode's prefix costs:
//   chat plain wall_ms=<median> exact=<n>/<runs>
//   chat emote wall_ms=<median> exact=<n>/<runs>
// wall_ms is the figure here: the emote waits for the client to switch its mode.
// cpu_ms is the processor time of the kalvox-send process (user + system, from wait4); the
// machine is shared, so that is the figure to compare (the least of the runs is the one least
// disturbed by other work). wall_ms includes the X server's and the
// stand-in's time and whatever else runs.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ManyWindows.h"
#include "StandIn.h"
#include "TempDir.h"
#include "VirtualXServer.h"

namespace {

using namespace std::chrono_literals;
using kalvox::test::StandIn;
using kalvox::test::VirtualXServer;
using Clock = std::chrono::steady_clock;

// The line: printable ASCII, as a player's emote reads.
constexpr const char* kLine = "Sei gegruesst, Wanderer! *verneigt sich tief* (42)";

struct Run {
  double cpuMs = 0;
  double wallMs = 0;
  bool exact = false;
};

// Runs kalvox-send with the line to its end; its times, and whether it ended with status 0.
Run runSend(VirtualXServer& server, const std::string& program, const std::string& dataHome, const std::string& line) {
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("DISPLAY", server.name().c_str(), 1);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);  // no rule file of the player
    execl(program.c_str(), program.c_str(), line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Run run;
  run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  run.exact = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

Run sendOnce(VirtualXServer& server, const std::string& program, const std::string& dataHome, const StandIn& client) {
  const std::size_t before = client.received().size();
  Run run = runSend(server, program, dataHome, kLine);
  const std::string expected = kalvox::test::sentLine(kLine);
  client.waitForReceived(before + expected.size(), 5s);
  const std::string received = client.received();
  run.exact = run.exact && received.size() >= before && received.substr(before) == expected;
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// One line into the ClassicUO stand-in; exact when it said the line in its mode.
Run sendToClassicUO(VirtualXServer& server, const std::string& program, const std::string& dataHome,
                    const StandIn& client, const std::string& line, const std::string& said, std::size_t& saidBefore) {
  Run run = runSend(server, program, dataHome, line);
  run.exact = run.exact && client.waitForLine(said, saidBefore + 1, 5s);
  if (run.exact) ++saidBefore;
  return run;
}

int chatModeCost(const std::string& program, int runs) {
  VirtualXServer server(kalvox::test::Session::XvfbOpenbox);
  kalvox::test::TempDir temp;
  const std::string copy = kalvox::test::classicUoFolder(temp.path() + "ClassicUO/", false);
  StandIn client(server, temp.file("standin.log"),
                 {"--chat", "classicuo", "--fps", "60", "--class", "ClassicUO.bin.x86_64", "--title",
                  "Held - ClassicUO - 1.1.0.20"},
                 kalvox::test::Toolkit::Xlib, copy);
  // A client that has only just come up takes text only once it has the focus, as SDL sees it.
  if (!client.waitForLine("focus in", 1, 20s)) {
    std::fprintf(stderr, "kalvox-send-latency: the client never got the focus\n");
    return 1;
  }
  const std::string plain = "Sei gegruesst, Wanderer";
  std::size_t plainSaid = 0, emoteSaid = 0;
  std::vector<Run> plainRuns, emoteRuns;
  for (int round = 0; round < runs; ++round) {
    plainRuns.push_back(sendToClassicUO(server, program, temp.file("data"), client, plain, "said speech " + plain, plainSaid));
    emoteRuns.push_back(
        sendToClassicUO(server, program, temp.file("data"), client, ": " + plain, "said emote " + plain, emoteSaid));
  }
  for (const auto& [name, results] : {std::pair{"plain", &plainRuns}, std::pair{"emote", &emoteRuns}}) {
    std::vector<double> wall;
    int exact = 0;
    for (const Run& run : *results) {
      wall.push_back(run.wallMs);
      exact += run.exact;
    }
    std::printf("chat %s wall_ms=%.2f exact=%d/%d\n", name, median(wall), exact, runs);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int windowCount = 60, runs = 30;
  bool classicUO = false;
  std::vector<std::pair<std::string, std::string>> builds;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--windows" && i + 1 < argc) windowCount = std::stoi(argv[++i]);
    else if (arg == "--runs" && i + 1 < argc) runs = std::stoi(argv[++i]);
    else if (arg == "--classicuo") classicUO = true;
    else if (arg.find('=') != std::string::npos) builds.emplace_back(arg.substr(0, arg.find('=')), arg.substr(arg.find('=') + 1));
  }
  if (builds.empty()) {
    std::fprintf(stderr, "usage: kalvox-send-latency [--windows N] [--runs R] LABEL=PATH [LABEL=PATH...]\n"
                         "       kalvox-send-latency --classicuo [--runs R] LABEL=PATH\n");
    return 2;
  }
  if (classicUO) return chatModeCost(builds.front().second, runs);
  VirtualXServer server(kalvox::test::Session::XvfbOpenbox);
  kalvox::test::TempDir temp;
  kalvox::bench::openManyWindows(server.display(), windowCount);
  StandIn client(server, temp.file("standin.log"));
  std::vector<std::vector<Run>> results(builds.size());
  for (int round = 0; round < runs; ++round) {
    for (std::size_t b = 0; b < builds.size(); ++b) results[b].push_back(sendOnce(server, builds[b].second, temp.file("data"), client));
  }
  for (std::size_t b = 0; b < builds.size(); ++b) {
    std::vector<double> cpu, wall;
    int exact = 0;
    for (const auto& run : results[b]) {
      cpu.push_back(run.cpuMs);
      wall.push_back(run.wallMs);
      exact += run.exact;
    }
    std::printf("send %s cpu_ms=%.2f cpu_min_ms=%.2f wall_ms=%.2f exact=%d/%d\n", builds[b].first.c_str(), median(cpu),
                *std::min_element(cpu.begin(), cpu.end()), median(wall), exact, runs);
  }
  return 0;
}
