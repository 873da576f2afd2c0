/*
 * Forks a child that runs the command and collects its exit status by polling waitpid. The
 * constructor starts the child and the destructor ends it through stop(). running() and stop()
 * both rely on waitForExit(), which stores the status once the child is reaped. From then on the
 * stored status answers, and stop() sends no signal to a process id the system may have given to
 * another process.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace kalvox::test {

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                           const std::string& outputFile, int passedFd) {
  std::vector<char*> argv;
  for (const auto& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const std::string output = outputFile.empty() ? "/dev/null" : outputFile;

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    for (const auto& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
    }
    if (passedFd >= 0) dup2(passedFd, 3);
    // Its own process group, so nothing the test's terminal sends reaches it.
    setpgid(0, 0);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit ends the forked copy without running the test
    // program's exit handlers, and the parent sees status 127.
    _exit(127);
  }
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::running() { return !waitForExit(std::chrono::milliseconds(0)); }

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  if (status_ || pid_ <= 0) return status_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137; one that exits with 3 gives 3.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return status_;
    }
    if (done < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void ChildProcess::stop() {
  if (pid_ <= 0 || status_) return;
  kill(pid_, SIGTERM);
  if (!waitForExit(std::chrono::seconds(2))) {
    kill(pid_, SIGKILL);
    waitForExit(std::chrono::seconds(5));
  }
}

}  // namespace kalvox::test
