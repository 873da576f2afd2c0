/*
 * Passes the calls of Win32Api on to the system, mostly one to one. The only state an object holds
 * is setAside_: setAsideOwnInput moves waiting input there, and handBackOwnInput posts it back and
 * empties the list. Both work on the calling thread's queue, so they belong on the same thread,
 * and input not handed back is lost with the object.
 */
#pragma once
// Win32Api over the real user32 and kernel32.

#include <vector>

#include "Win32Api.h"

namespace kalvox::win32 {

class SystemWin32Api final : public Win32Api {
 public:
  Hwnd findWindow(const char* className) override;
  void setForegroundWindow(Hwnd window) override;
  std::uint32_t mapVirtualKey(std::uint32_t code, std::uint32_t mapType) override;
  void sendInput(std::span<const KeyboardInput> records) override;
  ThreadId windowThreadId(Hwnd window) override;
  ThreadId currentThreadId() override;
  bool attachThreadInput(ThreadId from, ThreadId to, bool attach) override;
  bool isIconic(Hwnd window) override;
  void restoreWindow(Hwnd window) override;
  bool isWindowVisible(Hwnd window) override;
  Hwnd rootOf(Hwnd window) override;
  void setFocus(Hwnd window) override;
  Hwnd getFocus() override;
  bool sendMessageTimeout(Hwnd window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                          std::uint32_t timeoutMs) override;
  bool sendMessageTimeoutW(Hwnd window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                           std::uint32_t timeoutMs) override;
  bool isWindowUnicode(Hwnd window) override;
  std::u16string lineToUtf16(std::string_view line) override;
  std::int16_t getKeyState(int virtualKey) override;
  std::int16_t getAsyncKeyState(int virtualKey) override;
  Hwnd getForegroundWindow() override;
  int getWindowText(Hwnd window, char* buffer, int count) override;
  std::vector<Hwnd> topLevelWindows() override;
  std::string className(Hwnd window) override;
  std::uint32_t processId(Hwnd window) override;
  std::string programPath(std::uint32_t processId) override;
  std::uint32_t currentProcessId() override;
  std::optional<std::uint32_t> integrityLevel(std::uint32_t processId) override;
  // False also covers a timeout or any other failure, so it does not prove that the message
  // arrived.
  bool messagesBlocked(Hwnd window, std::uint32_t timeoutMs) override;
  std::uint64_t tickCount() override;
  // Can return early, when another thread sends a message; a wait of fixed length has to check
  // tickCount.
  void sleep(std::uint32_t milliseconds) override;
  // Repeated calls append to what is already held; the result speaks only of this call.
  bool setAsideOwnInput() override;
  bool ownPressWaiting() override;
  void wake(Hwnd window) override;
  void handBackOwnInput() override;

 private:
  // Holds just what PostMessageA takes; the time and pointer position of the original message are
  // not kept.
  struct HeldMessage {
    Hwnd window;
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };
  std::vector<HeldMessage> setAside_;
};

}  // namespace kalvox::win32
