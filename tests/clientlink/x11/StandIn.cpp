#include "StandIn.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "TempDir.h"
#include "WaitFor.h"

namespace kalvox::test {

namespace {

// The SDL2 stand-in is built beside the Xlib one.
std::string standInProgram(Toolkit toolkit) {
  if (toolkit == Toolkit::Xlib) return KALVOX_STANDIN_X11;
  const std::filesystem::path xlib(KALVOX_STANDIN_X11);
  // Drops the file name and its folder, so a/standin-x11/program leads to
  // a/standin-sdl2/kalvox-standin-sdl2.
  return (xlib.parent_path().parent_path() / "standin-sdl2" / "kalvox-standin-sdl2").string();
}

// Xlib's default handler ends the process on a protocol error such as BadWindow; with this one the
// request merely fails.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The 32-bit items of a window property, or nothing when the window lacks it or is gone by then.
std::optional<std::vector<unsigned long>> readCardinals(Display* display, Window window, const char* property,
                                                        Atom type) {
  // The handler holds for the whole process, so the previous one is put back before returning.
  const auto previous = XSetErrorHandler(ignoreErrors);
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::optional<std::vector<unsigned long>> items;
  // A property of another type still yields Success, with no items, so the type and format are
  // checked as well.
  if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 65536, False, type, &actualType,
                         &format, &count, &remaining, &data) == Success &&
      actualType == type && format == 32) {
    // Xlib hands out format 32 items as longs, even where a long has 64 bits.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.emplace(values, values + count);
  }
  if (data) XFree(data);
  // Errors still under way must arrive before the old handler is back.
  XSync(display, False);
  XSetErrorHandler(previous);
  return items;
}

// Whether the window manager lists a window of the process among its clients, or lists none at
// all (a bare X server). kwin lists a window only once Xwayland has given it its surface, a
// while after it was shown: until then Kalvox does not see it either.
bool listedByWindowManager(Display* display, pid_t pid) {
  const auto clients = readCardinals(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW);
  // A missing list means there is nothing to wait for; an empty one gives false and keeps the
  // caller waiting.
  if (!clients) return true;
  return std::any_of(clients->begin(), clients->end(), [&](unsigned long window) {
    const auto owner = readCardinals(display, window, "_NET_WM_PID", XA_CARDINAL);
    return owner && !owner->empty() && owner->front() == static_cast<unsigned long>(pid);
  });
}

}  // namespace

std::string toolkitName(Toolkit toolkit) { return toolkit == Toolkit::Sdl2 ? "Sdl2" : "Xlib"; }

StandIn::StandIn(VirtualXServer& server, const std::string& logPath, const std::vector<std::string>& options,
                 Toolkit toolkit, const std::string& program)
    : logPath_(logPath) {
  std::vector<std::string> command{program.empty() ? standInProgram(toolkit) : program, "--log", logPath};
  std::vector<std::string> environment = server.environment();
  for (std::size_t i = 0; i < options.size(); ++i) {
    // An SDL2 program takes its class from the environment.
    if (toolkit == Toolkit::Sdl2 && options[i] == "--class" && i + 1 < options.size()) {
      // The value after --class is consumed here too; a --class at the very end has none and goes
      // on to the command line.
      environment.push_back("SDL_VIDEO_X11_WMCLASS=" + options[++i]);
    } else {
      command.push_back(options[i]);
    }
  }
  process_ = std::make_unique<ChildProcess>(command, environment, logPath + ".out");
  // Two waits in turn, each up to 20 seconds. Both also end when the process does, so running() is
  // asked once more below.
  const bool ready = waitFor(
      [&] {
        std::string log;
        try {
          // A log that cannot be read yet leaves the string empty, which counts as not ready.
          log = readBytes(logPath_);
        } catch (...) {
        }
        return log.starts_with("ready\n") || !process_->running();
      },
      std::chrono::seconds(20)) &&
      waitFor([&] { return listedByWindowManager(server.display(), process_->pid()) || !process_->running(); },
              std::chrono::seconds(20));
  if (!ready || !process_->running()) {
    std::string output;
    try {
      output = readBytes(logPath + ".out");
    } catch (...) {
    }
    throw std::runtime_error("the stand-in did not start: " + output);
  }
}

std::string StandIn::received() const {
  std::string log;
  try {
    log = readBytes(logPath_);
  } catch (...) {
    return {};
  }
  // A line still being written counts once it is whole.
  log.resize(log.rfind('\n') == std::string::npos ? 0 : log.rfind('\n') + 1);
  std::string bytes;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    if (line == "ready") continue;
    if (line == "key Escape") {
      bytes += '\x1b';
    } else if (line == "key Return") {
      bytes += '\r';
    } else if (line.size() == 7 && line.starts_with("char ")) {
      // Exactly two hex digits follow: "char E4" has 7 characters and becomes the byte E4.
      bytes += static_cast<char>(std::stoi(line.substr(5), nullptr, 16));
    } else {
      // Such a line adds its length plus two, so "key F1" counts as 8 bytes in waitForReceived.
      bytes += '\0' + line + '\0';
    }
  }
  return bytes;
}

bool StandIn::waitForReceived(std::size_t size, std::chrono::milliseconds timeout) const {
  return waitFor([&] { return received().size() >= size; }, timeout);
}

std::vector<std::string> StandIn::logLines() const {
  std::string log;
  try {
    log = readBytes(logPath_);
  } catch (...) {
    return {};
  }
  std::vector<std::string> lines;
  // Only text up to a newline is taken: "a\nb" gives just "a".
  for (std::size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(log.substr(start, end - start));
  }
  return lines;
}

bool StandIn::waitForLine(const std::string& line, std::size_t count, std::chrono::milliseconds timeout) const {
  return waitFor(
      [&] {
        const auto lines = logLines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line)) >= count;
      },
      timeout);
}

bool StandIn::markAndWait(Display* display, unsigned long window, std::chrono::milliseconds timeout) const {
  const auto lines = logLines();
  // Counted before the request goes out: with 2 marks logged, the wait is for a third, so an older
  // mark cannot satisfy it.
  const auto marks = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "mark"));
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = XInternAtom(display, "_KALVOX_STANDIN_MARK", False);
  request.xclient.format = 32;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events it selected.
  XSendEvent(display, window, False, NoEventMask, &request);
  XSync(display, False);
  return waitForLine("mark", marks + 1, timeout);
}

bool typeMarkWhenInFront(WindowSystem& windows, WindowHandle window, const std::string& mark,
                         std::chrono::milliseconds timeout) {
  return waitFor(
      [&] {
        windows.beginSend();  // a window not brought to the front in time is asked for again
        return windows.typeIntoWindow(window, mark) == Typed::Whole;
      },
      timeout);
}

std::string sentLine(const std::string& text) { return "\x1b\x1b" + text + "\r"; }

std::string standInCopy(Toolkit toolkit, const std::string& folder, const std::string& name) {
  // Joined as plain text, so the folder must end with a slash.
  const std::string copy = folder + name;
  std::filesystem::copy_file(standInProgram(toolkit), copy, std::filesystem::copy_options::overwrite_existing);
  return copy;
}

std::string classicUoFolder(const std::string& folder, bool chatAfterEnter) {
  const std::string profiles = folder + "Data/Profiles/";
  // Creates the parent folders too, so it must come before both writes. The folder names repeat
  // the account, server and character in lastcharacter.json.
  std::filesystem::create_directories(profiles + "acc/srv/Held");
  writeBytes(profiles + "lastcharacter.json",
             R"([{"AccountName":"acc","ServerName":"srv","LastCharacterName":"Held"}])");
  writeBytes(profiles + "acc/srv/Held/profile.json",
             std::string(R"({"activate_chat_after_enter": )") + (chatAfterEnter ? "true" : "false") + "}\n");
  return standInCopy(Toolkit::Xlib, folder, "ClassicUO.bin.x86_64");
}

}  // namespace kalvox::test
