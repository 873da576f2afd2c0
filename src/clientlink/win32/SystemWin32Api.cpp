#include "SystemWin32Api.h"

#include <windows.h>

#include <string>
#include <vector>

#include "Win1252.h"
#include "FileCodePage.h"

namespace kalvox::win32 {
namespace {

HWND toHwnd(Hwnd window) { return reinterpret_cast<HWND>(window); }
Hwnd fromHwnd(HWND window) { return reinterpret_cast<Hwnd>(window); }

// A button going down, or a double-click, in the client area or on the frame.
bool isPointerPress(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_XBUTTONDOWN: case WM_XBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK: case WM_NCXBUTTONDOWN: case WM_NCXBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

}  // namespace

Hwnd SystemWin32Api::findWindow(const char* className) { return fromHwnd(::FindWindowA(className, nullptr)); }

void SystemWin32Api::setForegroundWindow(Hwnd window) { ::SetForegroundWindow(toHwnd(window)); }

std::uint32_t SystemWin32Api::mapVirtualKey(std::uint32_t code, std::uint32_t mapType) {
  return ::MapVirtualKeyA(code, mapType);
}

void SystemWin32Api::sendInput(std::span<const KeyboardInput> records) {
  std::vector<INPUT> inputs(records.size());  // value-initialised: every field not set is 0
  for (std::size_t i = 0; i < records.size(); ++i) {
    inputs[i].type = records[i].type;
    inputs[i].ki.wVk = records[i].wVk;
    inputs[i].ki.wScan = records[i].wScan;
    inputs[i].ki.dwFlags = records[i].dwFlags;
    inputs[i].ki.time = records[i].time;
    inputs[i].ki.dwExtraInfo = records[i].dwExtraInfo;
  }
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

ThreadId SystemWin32Api::windowThreadId(Hwnd window) { return ::GetWindowThreadProcessId(toHwnd(window), nullptr); }

ThreadId SystemWin32Api::currentThreadId() { return ::GetCurrentThreadId(); }

bool SystemWin32Api::attachThreadInput(ThreadId from, ThreadId to, bool attach) {
  return ::AttachThreadInput(from, to, attach ? TRUE : FALSE) != 0;
}

bool SystemWin32Api::isIconic(Hwnd window) { return ::IsIconic(toHwnd(window)) != FALSE; }

void SystemWin32Api::restoreWindow(Hwnd window) { ::ShowWindowAsync(toHwnd(window), SW_RESTORE); }

bool SystemWin32Api::isWindowVisible(Hwnd window) { return ::IsWindowVisible(toHwnd(window)) != FALSE; }

Hwnd SystemWin32Api::rootOf(Hwnd window) { return fromHwnd(::GetAncestor(toHwnd(window), GA_ROOT)); }

void SystemWin32Api::setFocus(Hwnd window) { ::SetFocus(toHwnd(window)); }

Hwnd SystemWin32Api::getFocus() { return fromHwnd(::GetFocus()); }

bool SystemWin32Api::sendMessageTimeout(Hwnd window, std::uint32_t message, std::uintptr_t wParam,
                                        std::intptr_t lParam, std::uint32_t timeoutMs) {
  // Not SMTO_ABORTIFHUNG: Wine counts a thread as hung when it last read its messages more than
  // five seconds ago and is not waiting on its queue at this moment. A client idle for a while
  // that has just been woken by the activation, but has not run yet (a loaded machine), is
  // therefore "hung" for a moment, and the message was refused at once. The time limit alone
  // still keeps a client that really hangs from holding Kalvox up.
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutA(toHwnd(window), message, wParam, lParam, SMTO_NORMAL, timeoutMs, &result) != 0;
}

bool SystemWin32Api::sendMessageTimeoutW(Hwnd window, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam, std::uint32_t timeoutMs) {
  DWORD_PTR result = 0;  // SMTO_NORMAL for the reason given above
  return ::SendMessageTimeoutW(toHwnd(window), message, wParam, lParam, SMTO_NORMAL, timeoutMs, &result) != 0;
}

bool SystemWin32Api::isWindowUnicode(Hwnd window) { return ::IsWindowUnicode(toHwnd(window)) != FALSE; }

std::u16string SystemWin32Api::lineToUtf16(std::string_view line) {
  const std::wstring text = win32ui::fromCodePage(line, win32ui::fileCodePage());
  return std::u16string(text.begin(), text.end());
}

std::int16_t SystemWin32Api::getKeyState(int virtualKey) { return ::GetKeyState(virtualKey); }
std::int16_t SystemWin32Api::getAsyncKeyState(int virtualKey) { return ::GetAsyncKeyState(virtualKey); }

Hwnd SystemWin32Api::getForegroundWindow() { return fromHwnd(::GetForegroundWindow()); }

int SystemWin32Api::getWindowText(Hwnd window, char* buffer, int count) {
  return ::GetWindowTextA(toHwnd(window), buffer, count);
}

std::vector<Hwnd> SystemWin32Api::topLevelWindows() {
  std::vector<Hwnd> windows;
  ::EnumWindows(
      [](HWND window, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<Hwnd>*>(list)->push_back(fromHwnd(window));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::string SystemWin32Api::className(Hwnd window) {
  char name[256];  // a class name has at most 256 characters with its terminator
  const int length = ::GetClassNameA(toHwnd(window), name, sizeof name);
  return length > 0 ? std::string(name, static_cast<std::size_t>(length)) : std::string();
}

std::uint32_t SystemWin32Api::processId(Hwnd window) {
  DWORD process = 0;
  if (!::GetWindowThreadProcessId(toHwnd(window), &process)) return 0;
  return process;
}

std::string SystemWin32Api::programPath(std::uint32_t processId) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process == nullptr) return {};
  wchar_t path[MAX_PATH * 4];
  DWORD length = MAX_PATH * 4;
  const bool named = ::QueryFullProcessImageNameW(process, 0, path, &length) != 0;
  ::CloseHandle(process);
  if (!named) return {};
  const std::wstring_view name(path, length);
  std::string bytes;
  for (const wchar_t character : name) {
    const auto byte = unicodeToWin1252(static_cast<char32_t>(character));
    bytes += byte ? static_cast<char>(*byte) : '?';
  }
  return bytes;
}

std::uint32_t SystemWin32Api::currentProcessId() { return ::GetCurrentProcessId(); }

std::optional<std::uint32_t> SystemWin32Api::integrityLevel(std::uint32_t processId) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process == nullptr) return std::nullopt;
  HANDLE token = nullptr;
  const bool opened = ::OpenProcessToken(process, TOKEN_QUERY, &token) != 0;
  ::CloseHandle(process);
  if (!opened) return std::nullopt;
  std::optional<std::uint32_t> level;
  DWORD size = 0;
  ::GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  if (size > 0 && ::GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
    const PSID label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
    const UCHAR count = *::GetSidSubAuthorityCount(label);
    if (count > 0) level = *::GetSidSubAuthority(label, count - 1u);
  }
  ::CloseHandle(token);
  return level;
}

bool SystemWin32Api::messagesBlocked(Hwnd window, std::uint32_t timeoutMs) {
  static const UINT probe = ::RegisterWindowMessageA("Kalvox.Probe");
  DWORD_PTR result = 0;
  ::SetLastError(ERROR_SUCCESS);
  if (::SendMessageTimeoutA(toHwnd(window), probe, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0) return false;
  return ::GetLastError() == ERROR_ACCESS_DENIED;
}

std::uint64_t SystemWin32Api::tickCount() { return ::GetTickCount64(); }

void SystemWin32Api::sleep(std::uint32_t milliseconds) {
  // Messages that other threads send to this one are handled while it waits, so a client that
  // sends one to Kalvox's window cannot stall both; posted ones (timer ticks among them) wait.
  ::MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_SENDMESSAGE);
  MSG message;
  ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

// Taken aside are moves, releases and keys; a press stops the taking, since removing it from
// the queue would activate the pressed window in the middle of the line.
bool SystemWin32Api::setAsideOwnInput() {
  const std::size_t before = setAside_.size();
  MSG message;
  while (::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_INPUT) && !isPointerPress(message.message)) {
    if (!::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT)) break;
    setAside_.push_back({fromHwnd(message.hwnd), message.message, message.wParam, message.lParam});
  }
  return setAside_.size() > before;
}

bool SystemWin32Api::ownPressWaiting() {
  MSG message;
  return ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_INPUT) && isPointerPress(message.message);
}

void SystemWin32Api::wake(Hwnd window) { ::SendNotifyMessageA(toHwnd(window), WM_NULL, 0, 0); }

void SystemWin32Api::handBackOwnInput() {
  // A message without a window was one for the thread itself; PostMessageA posts it there.
  for (const HeldMessage& held : setAside_) ::PostMessageA(toHwnd(held.window), held.message, held.wParam, held.lParam);
  setAside_.clear();
}

}  // namespace kalvox::win32
