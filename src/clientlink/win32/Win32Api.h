#pragma once
// The few user32/kernel32 calls the Win32 client link makes, behind an interface with plain
// types, so the typing logic can be checked against a fake on any system. SystemWin32Api is
// the real one.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include <string_view>

namespace kalvox::win32 {

using Hwnd = std::uintptr_t;  // 0 is no window
using ThreadId = std::uint32_t;

// One record for SendInput, field for field the keyboard kind of the system's INPUT.
struct KeyboardInput {
  std::uint32_t type = 0;
  std::uint16_t wVk = 0;
  std::uint16_t wScan = 0;
  std::uint32_t dwFlags = 0;
  std::uint32_t time = 0;
  std::uintptr_t dwExtraInfo = 0;
};

inline constexpr std::uint32_t kInputKeyboard = 1;  // INPUT_KEYBOARD
inline constexpr std::uint32_t kKeyEventKeyUp = 2;  // KEYEVENTF_KEYUP
inline constexpr std::uint32_t kMapVirtualKeyToScanCode = 0;  // MAPVK_VK_TO_VSC
inline constexpr std::uint32_t kWmNull = 0x0000;    // WM_NULL
inline constexpr std::uint32_t kWmChar = 0x0102;    // WM_CHAR

class Win32Api {
 public:
  virtual ~Win32Api() = default;

  // FindWindowA with the class and no window name.
  virtual Hwnd findWindow(const char* className) = 0;
  // SetForegroundWindow.
  virtual void setForegroundWindow(Hwnd window) = 0;
  // MapVirtualKeyA.
  virtual std::uint32_t mapVirtualKey(std::uint32_t code, std::uint32_t mapType) = 0;
  // SendInput with the records and the size of one INPUT.
  virtual void sendInput(std::span<const KeyboardInput> records) = 0;
  // GetWindowThreadProcessId without the process id; 0 for no window.
  virtual ThreadId windowThreadId(Hwnd window) = 0;
  // GetCurrentThreadId.
  virtual ThreadId currentThreadId() = 0;
  // AttachThreadInput; true on success.
  virtual bool attachThreadInput(ThreadId from, ThreadId to, bool attach) = 0;
  // IsIconic: whether the window is minimised.
  virtual bool isIconic(Hwnd window) = 0;
  // ShowWindowAsync with SW_RESTORE: a minimised window comes back to its place. Asynchronous,
  // so a client that hangs cannot hold Kalvox up.
  virtual void restoreWindow(Hwnd window) = 0;
  // IsWindowVisible.
  virtual bool isWindowVisible(Hwnd window) = 0;
  // GetAncestor with GA_ROOT: the top-level window that holds the window; 0 for no window.
  virtual Hwnd rootOf(Hwnd window) = 0;
  // SetFocus.
  virtual void setFocus(Hwnd window) = 0;
  // GetFocus.
  virtual Hwnd getFocus() = 0;
  // SendMessageTimeoutA: true when the window handled the message in time, false when it did
  // not (hung, too slow, or no window).
  virtual bool sendMessageTimeout(Hwnd window, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam, std::uint32_t timeoutMs) = 0;
  // SendMessageTimeoutW, as sendMessageTimeout: the way to hand a Unicode window a character
  // as itself.
  virtual bool sendMessageTimeoutW(Hwnd window, std::uint32_t message, std::uintptr_t wParam,
                                   std::intptr_t lParam, std::uint32_t timeoutMs) = 0;
  // IsWindowUnicode: whether the window's procedure takes characters as UTF-16.
  virtual bool isWindowUnicode(Hwnd window) = 0;
  // The bytes of a line, in the code page the lists are read in, as UTF-16 code units.
  virtual std::u16string lineToUtf16(std::string_view line) = 0;
  // GetKeyState.
  virtual std::int16_t getKeyState(int virtualKey) = 0;
  // GetAsyncKeyState: below 0 while the key is down.
  virtual std::int16_t getAsyncKeyState(int virtualKey) = 0;
  // GetForegroundWindow.
  virtual Hwnd getForegroundWindow() = 0;
  // GetWindowTextA: the number of characters copied, the terminator not counted.
  virtual int getWindowText(Hwnd window, char* buffer, int count) = 0;
  // EnumWindows: every top-level window, topmost first.
  virtual std::vector<Hwnd> topLevelWindows() = 0;
  // GetClassNameA; empty for no window.
  virtual std::string className(Hwnd window) = 0;
  // GetWindowThreadProcessId's process id; 0 for no window.
  virtual std::uint32_t processId(Hwnd window) = 0;
  // The whole path of the process's program (QueryFullProcessImageNameW), in Windows-1252 ("?"
  // for a character it lacks); empty when the process cannot be asked.
  virtual std::string programPath(std::uint32_t processId) = 0;
  // GetCurrentProcessId.
  virtual std::uint32_t currentProcessId() = 0;
  // The process's integrity level, the RID of its token's mandatory label (0x2000 medium, 0x3000
  // high, as started "as administrator"): OpenProcess with PROCESS_QUERY_LIMITED_INFORMATION,
  // OpenProcessToken, GetTokenInformation with TokenIntegrityLevel. Nothing when Windows keeps the
  // process or its token from Kalvox, or the process is gone.
  virtual std::optional<std::uint32_t> integrityLevel(std::uint32_t processId) = 0;
  // Sends the window a message of Kalvox's own, which it ignores (a registered one), with
  // SendMessageTimeoutA: true when Windows refused to deliver it (ERROR_ACCESS_DENIED), as it
  // does to a window of a process with more rights than Kalvox's.
  virtual bool messagesBlocked(Hwnd window, std::uint32_t timeoutMs) = 0;
  // GetTickCount64, for the bounded waits.
  virtual std::uint64_t tickCount() = 0;
  // Waits up to the time, handling only the messages other threads send to this one.
  virtual void sleep(std::uint32_t milliseconds) = 0;
  // Takes the input messages waiting for this thread's own windows (pointer and keys) out of
  // its queue and keeps them, in order, up to a pointer press, which stays; true when it took any.
  virtual bool setAsideOwnInput() = 0;
  // Whether a pointer press on one of this thread's own windows waits at the head of its input.
  virtual bool ownPressWaiting() = 0;
  // SendNotifyMessageA with WM_NULL: wakes the window's thread without waiting for it.
  virtual void wake(Hwnd window) = 0;
  // Posts the messages set aside back to their windows, in the order they came.
  virtual void handBackOwnInput() = 0;
};

}  // namespace kalvox::win32
