#pragma once
// The system calls of a save whose failures no test can bring about on a healthy disk: a lock the
// file system cannot give, a replace that stops halfway. The save makes them through this table,
// so a test can put its own in for a while.

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/file.h>
#endif

namespace kalvox::fs {

struct SaveCalls {
#ifdef _WIN32
  decltype(&::ReplaceFileA) replaceFile = &::ReplaceFileA;
  decltype(&::MoveFileExA) moveFile = &::MoveFileExA;
#else
  int (*lockFile)(int fd, int operation) = &::flock;
#endif
};

// The table every save uses.
SaveCalls& saveCalls();

}  // namespace kalvox::fs
