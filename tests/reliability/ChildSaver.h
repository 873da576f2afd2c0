#pragma once
// Runs a save loop in a forked child process, which the test kills at a moment of its choosing.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// Forks a child as forkChild does and returns once the child has begun body, so that a moment
// timed from the return falls into body and not into the child's start-up, however slowly the
// system schedules a new process.
inline pid_t forkStartedChild(const std::function<void()>& body) {
  int started[2];
  if (pipe(started) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = forkChild([&] {
    close(started[0]);
    const char signal = 1;
    if (write(started[1], &signal, 1) != 1) _exit(5);
    close(started[1]);
    body();
  });
  close(started[1]);
  char signal = 0;
  while (read(started[0], &signal, 1) < 0 && errno == EINTR) {
  }
  close(started[0]);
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
