// Keeps every processor busy until it is ended, so the typing tests also run under CPU load.

#include <windows.h>

namespace {

DWORD WINAPI spin(void*) {
  volatile unsigned long counter = 0;
  for (;;) counter = counter + 1;
}

}  // namespace

int main() {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  for (DWORD i = 1; i < system.dwNumberOfProcessors; ++i) CreateThread(nullptr, 0, spin, nullptr, 0, nullptr);
  spin(nullptr);
}
