#include "StandIn.h"

#include <sstream>
#include <stdexcept>

#include "TempDir.h"
#include "WaitFor.h"

namespace kalvox::test {

StandIn::StandIn(VirtualXServer& server, const std::string& logPath, const std::vector<std::string>& options)
    : logPath_(logPath) {
  std::vector<std::string> command{KALVOX_STANDIN_X11, "--log", logPath};
  command.insert(command.end(), options.begin(), options.end());
  process_ = std::make_unique<ChildProcess>(command, std::vector<std::string>{server.environment()}, logPath + ".out");
  const bool ready = waitFor(
      [&] {
        std::string log;
        try {
          log = readBytes(logPath_);
        } catch (...) {
        }
        return log.starts_with("ready\n") || !process_->running();
      },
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
      bytes += static_cast<char>(std::stoi(line.substr(5), nullptr, 16));
    } else {
      bytes += '\0' + line + '\0';
    }
  }
  return bytes;
}

bool StandIn::waitForReceived(std::size_t size, std::chrono::milliseconds timeout) const {
  return waitFor([&] { return received().size() >= size; }, timeout);
}

std::string sentLine(const std::string& text) { return "\x1b\x1b" + text + "\r"; }

}  // namespace kalvox::test
