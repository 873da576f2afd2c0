#pragma once
// A program the test starts and always stops again, by its own process id.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kalvox::test {

class ChildProcess {
 public:
  // environment: "NAME=value" entries added to the test's own. outputFile: where standard output
  // and error go (/dev/null if empty). passedFd: handed to the program as its descriptor 3.
  ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment = {},
               const std::string& outputFile = {}, int passedFd = -1);
  ~ChildProcess();  // stops it
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // Its exit status once it has ended within the timeout (128 + signal when killed).
  std::optional<int> waitForExit(std::chrono::milliseconds timeout);
  // Asks it to end (SIGTERM), then kills it when it has not ended within two seconds.
  void stop();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace kalvox::test
