#include "VirtualXServer.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "WaitFor.h"

namespace kalvox::test {
namespace {

using namespace std::chrono_literals;

// Xvfb picks a free display itself and writes its number to file descriptor 3 once it takes
// connections.
std::string readDisplayNumber(int fd) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) break;
    char c = 0;
    if (read(fd, &c, 1) != 1) break;
    number += c;
  }
  if (number.empty() || number.back() != '\n') throw std::runtime_error("Xvfb did not start");
  number.pop_back();
  return number;
}

// The session script, named by the build of the programs that start Wayland sessions.
std::string waylandSessionScript() {
#ifdef KALVOX_WAYLAND_SESSION
  return KALVOX_WAYLAND_SESSION;
#else
  throw std::runtime_error("this program was built without Wayland sessions");
#endif
}

bool windowManagerReady(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                     &remaining, &data);
  const bool ready = data != nullptr && count == 1;
  if (data) XFree(data);
  return ready;
}

// openbox names its check window before it handles requests to show windows, and a request it
// gets in between is lost. It is ready once it has taken a window of ours under its management.
bool windowManagerManagesWindows(Display* display) {
  const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const bool managed = waitFor(
      [&] {
        XMapWindow(display, probe);  // asked again, in case the first request was lost
        XSync(display, False);
        return waitFor(
            [&] {
              Atom type = None;
              int format = 0;
              unsigned long count = 0, remaining = 0;
              unsigned char* data = nullptr;
              XGetWindowProperty(display, probe, wmState, 0, 2, False, AnyPropertyType, &type, &format, &count,
                                 &remaining, &data);
              if (data) XFree(data);
              return type != None;
            },
            500ms);
      },
      20s);
  XDestroyWindow(display, probe);
  XSync(display, False);
  return managed;
}

}  // namespace

std::string sessionName(Session session) {
  switch (session) {
    case Session::Xvfb: return "Xvfb";
    case Session::XvfbOpenbox: return "Openbox";
    case Session::Mutter: return "Mutter";
    case Session::Sway: return "Sway";
    case Session::KWin: return "KWin";
  }
  return "?";
}

VirtualXServer::VirtualXServer(Session session, const std::string& layout) : session_(session) {
  if (session == Session::Mutter || session == Session::Sway || session == Session::KWin) {
    startWaylandSession(layout);
  } else {
    startXvfb();
  }
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot connect to the X server " + name_);
  // Xwayland follows the compositor's keymap only while the seat has a keyboard, and the
  // headless ones have none: its map is set as on Xvfb.
  if (run({"setxkbmap", "-display", name_, "-layout", layout}) != 0) throw std::runtime_error("setxkbmap failed");
  if (session == Session::XvfbOpenbox) startOpenbox();
}

void VirtualXServer::startXvfb() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
      std::vector<std::string>{}, std::string{}, pipeFds[1]);
  close(pipeFds[1]);
  try {
    name_ = ":" + readDisplayNumber(pipeFds[0]);
  } catch (...) {
    close(pipeFds[0]);
    throw;
  }
  close(pipeFds[0]);
}

void VirtualXServer::startOpenbox() {
  windowManager_ = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"}, environment());
  if (!waitFor([&] { return windowManagerReady(display_); }, 20s) || !windowManagerManagesWindows(display_)) {
    throw std::runtime_error("openbox did not start");
  }
}

// The session script starts the compositor, writes where its X display is and holds the session
// until it is asked to end.
void VirtualXServer::startWaylandSession(const std::string& layout) {
  char folder[] = "/tmp/kalvox-session-XXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
  sessionFolder_ = folder;
  const std::string kind = session_ == Session::Mutter ? "mutter" : session_ == Session::Sway ? "sway" : "kwin";
  const std::string script =
      ". \"$0\" || exit 1; trap 'session_end; exit 0' TERM; trap session_end EXIT; "
      "wayland_session_start \"$1\" \"$2\" \"$3\" || exit 1; "
      "echo \"$DISPLAY ${XAUTHORITY:-}\" >\"$2/x-display.new\"; mv \"$2/x-display.new\" \"$2/x-display\"; "
      "while :; do sleep 1 & wait $!; done";
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"bash", "-c", script, waylandSessionScript(), kind, sessionFolder_, layout},
      std::vector<std::string>{}, sessionFolder_ + ".log");
  const std::string written = sessionFolder_ + "/x-display";
  if (!waitFor([&] { return access(written.c_str(), R_OK) == 0 || !server_->running(); }, 60s) ||
      !server_->running()) {
    throw std::runtime_error(kind + " did not start; see " + sessionFolder_ + ".log");
  }
  std::string line;
  {
    FILE* file = fopen(written.c_str(), "r");
    char buffer[4096] = {};
    if (file != nullptr && fgets(buffer, sizeof buffer, file) != nullptr) line = buffer;
    if (file != nullptr) fclose(file);
  }
  const auto space = line.find(' ');
  name_ = line.substr(0, space);
  authority_ = space == std::string::npos ? "" : line.substr(space + 1);
  while (!authority_.empty() && (authority_.back() == '\n' || authority_.back() == ' ')) authority_.pop_back();
  // The test's own connections (and the layer under test) need the authority too.
  if (!authority_.empty()) setenv("XAUTHORITY", authority_.c_str(), 1);
}

void VirtualXServer::crashWindowManager() {
  if (!windowManager_) throw std::logic_error("no window manager of the test's own runs");
  kill(windowManager_->pid(), SIGKILL);
  if (!windowManager_->waitForExit(20s)) throw std::runtime_error("openbox did not end");
  windowManager_.reset();
}

VirtualXServer::~VirtualXServer() {
  windowManager_.reset();
  if (display_) XCloseDisplay(display_);
  if (!sessionFolder_.empty() && server_) {
    // The session script ends the compositor with its Xwayland, which may take a while on a busy
    // machine; a script killed before would leave them running.
    kill(server_->pid(), SIGTERM);
    server_->waitForExit(20s);
  }
  server_.reset();
  if (!authority_.empty()) unsetenv("XAUTHORITY");
  if (!sessionFolder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(sessionFolder_, ignored);
    std::filesystem::remove(sessionFolder_ + ".log", ignored);
  }
}

std::vector<std::string> VirtualXServer::environment() const {
  std::vector<std::string> entries{"DISPLAY=" + name_};
  if (!authority_.empty()) entries.push_back("XAUTHORITY=" + authority_);
  return entries;
}

int VirtualXServer::run(const std::vector<std::string>& command) {
  ChildProcess process(command, environment());
  return process.waitForExit(20s).value_or(-1);
}

}  // namespace kalvox::test
