#include "VirtualXServer.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <unistd.h>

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

VirtualXServer::VirtualXServer(bool withWindowManager) {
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
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot connect to Xvfb " + name_);
  if (run({"setxkbmap", "-display", name_, "-layout", "us"}) != 0) throw std::runtime_error("setxkbmap failed");
  if (withWindowManager) {
    windowManager_ = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"},
                                                    std::vector<std::string>{environment()});
    if (!waitFor([&] { return windowManagerReady(display_); }, 20s) || !windowManagerManagesWindows(display_)) {
      throw std::runtime_error("openbox did not start");
    }
  }
}

VirtualXServer::~VirtualXServer() {
  windowManager_.reset();
  if (display_) XCloseDisplay(display_);
  server_.reset();
}

int VirtualXServer::run(const std::vector<std::string>& command) {
  ChildProcess process(command, std::vector<std::string>{environment()});
  return process.waitForExit(20s).value_or(-1);
}

}  // namespace kalvox::test
