#pragma once
// Runs a save loop in a forked child process, which the test kills at a moment of its choosing.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

namespace kalvox::test {

// Forks a child that runs body and then ends with _exit(0); an error that escapes it ends the
// child with 3. The child never returns into the test.
inline pid_t forkChild(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    try {
      body();
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  return pid;
}

// The child's exit status (128 + signal when a signal ended it).
inline int waitForChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace kalvox::test
