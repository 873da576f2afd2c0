// Starts a window program on $DISPLAY (an X server with a black root window and no window
// manager) and measures it from outside, the same way for any program:
//
//   kalvox-window-probe [--idle SECONDS] [--windows N] -- PROGRAM [ARGS...]
//
// paint_ms          from the start of the process until its first top-level window is mapped
//                   and shows painted pixels (anything but the black root behind it)
// rss_kib           its resident memory half a second later
// idle_cpu_percent  with --idle: the processor time it used over that many seconds of
//                   waiting, as a percentage of one core
// --windows N opens that many plain windows of another program first (each with a class, a
// title and a PID; bench/ManyWindows.h) and, before the idle time, puts the last of them in
// front, as when the player works in another program. The X server may then run a window
// manager. The program is stopped afterwards.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ManyWindows.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

long residentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Processor time used by all its threads, in seconds: the scheduler's own count in
// nanoseconds where the kernel keeps one, else user and system time in clock ticks (which, at
// 10 ms each, cannot tell 0.05 % from 0.1 % over a minute).
double cpuSeconds(pid_t pid) {
  const std::string process = "/proc/" + std::to_string(pid);
  long long nanoseconds = 0;
  bool counted = false;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(process + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    long long onCpu = 0;
    if (schedstat >> onCpu) {
      nanoseconds += onCpu;
      counted = true;
    }
  }
  if (counted) return static_cast<double>(nanoseconds) / 1e9;

  std::ifstream stat(process + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(all.substr(all.rfind(')') + 2));
  std::string field;
  long long ticks = 0;
  for (int i = 3; fields >> field && i <= 15; ++i) {
    if (i == 14 || i == 15) ticks += std::atoll(field.c_str());
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool showsPixels(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool painted = false;
  for (int y = 0; y < image->height && !painted; y += 2) {
    for (int x = 0; x < image->width && !painted; x += 2) painted = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
  }
  XDestroyImage(image);
  return painted;
}

}  // namespace

int main(int argc, char** argv) {
  double idleSeconds = 0;
  int windowCount = 0;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string arg = argv[first];
    if (arg == "--") {
      ++first;
      break;
    }
    if (arg == "--idle" && first + 1 < argc) idleSeconds = std::atof(argv[++first]);
    if (arg == "--windows" && first + 1 < argc) windowCount = std::atoi(argv[++first]);
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: kalvox-window-probe [--idle SECONDS] [--windows N] -- PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "kalvox-window-probe: no X server\n");
    return 1;
  }
  const auto others = kalvox::bench::openManyWindows(display, windowCount);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[first], argv + first);
    _exit(127);
  }
  auto stop = [&](int status) {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return status;
  };

  Window window = 0;
  const auto deadline = start + 30s;
  while (window == 0 || !showsPixels(display, window)) {
    if (Clock::now() > deadline) {
      std::fprintf(stderr, "kalvox-window-probe: no painted window within 30 s\n");
      return stop(1);
    }
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && window == 0 && !event.xmap.override_redirect) window = event.xmap.window;
    }
    std::this_thread::sleep_for(1ms);
  }
  const double paintMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::this_thread::sleep_for(500ms);
  std::printf("paint_ms=%.1f rss_kib=%ld", paintMs, residentKib(child));
  if (!others.empty() && !kalvox::bench::putInFront(display, others.back())) {
    std::fprintf(stderr, "kalvox-window-probe: the other window did not come to the front\n");
    return stop(1);
  }
  if (idleSeconds > 0) {
    const double before = cpuSeconds(child);
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const double elapsed = std::chrono::duration<double>(Clock::now() - idleStart).count();
    const double used = cpuSeconds(child) - before;
    std::printf(" idle_cpu_percent=%.3f", 100.0 * used / elapsed);
  }
  std::printf("\n");
  return stop(0);
}
