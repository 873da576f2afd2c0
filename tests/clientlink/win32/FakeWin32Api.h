#pragma once
// A fake of the few Win32 calls, modelling what the ordering depends on: a window asked to come
// to the front gets there only after a while (frontAfterSleeps); key events from SendInput go
// to the thread in front and wait in its queue until it reads them (here: while the caller
// sleeps, one event per sleep), whereas a WM_CHAR is handled as it is sent. A key shows as down
// in the key state once the client has read its key-down, and only to a caller attached to it.
// Attached, the two threads share one input queue: input waiting there for the caller's own
// windows stands ahead of the key, and the client reads no key until it is gone. A pointer press
// among that input ("press ...") cannot be set aside: it and what follows stay. A client that
// has stopped handling messages (hung) reads no key either.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Win1252.h"
#include "Win32Api.h"

namespace kalvox::win32::test {

class FakeWin32Api : public Win32Api {
 public:
  // The scene: windows by class, the thread owning each window, the caller's thread.
  std::map<std::string, Hwnd, std::less<>> windowsByClass;
  std::map<Hwnd, ThreadId> threadOf;
  ThreadId self = 1;
  Hwnd foreground = 0;
  std::map<Hwnd, Hwnd> focusPassesTo;  // a window that hands the focus on to a child
  std::map<Hwnd, Hwnd> parents;        // a child window's parent
  std::set<Hwnd> minimised;
  bool restoreWorks = true;            // false: a minimised window asked to come back stays an icon
  std::set<Hwnd> hidden;               // windows not visible
  // Integrity levels by process (nothing: Windows keeps it from Kalvox); a process not named is
  // at the medium level, as Kalvox's own.
  std::map<std::uint32_t, std::optional<std::uint32_t>> integrityOf;
  std::uint32_t ownProcess = 1000;
  std::set<Hwnd> refusingMessages;     // windows Windows refuses Kalvox's messages to (UIPI)
  std::map<Hwnd, std::string> titles;
  std::map<std::uint32_t, std::string> programs;  // the program of each process
  std::map<Hwnd, std::uint32_t> processOf;
  std::vector<Hwnd> zOrder;              // the windows EnumWindows lists, topmost first
  std::set<Hwnd> unicodeWindows;       // windows whose procedure takes UTF-16 (RegisterClassW)
  bool ansiCodePageIsUtf8 = false;     // the system's ANSI code page: 1252, or UTF-8
  bool attachSucceeds = true;
  bool clientReadsKeys = true;         // false: the thread in front never reads its queue
  int frontAfterSleeps = 0;            // -1: a window asked to come to the front never does
  int messagesHandled = -1;            // after this many sent messages the client stops; -1 never
  bool closesWhenItStops = false;      // ...by closing its windows rather than hanging
  std::function<void()> afterCharacter;  // runs after the client got each character
  std::deque<std::string> ownInput;    // input waiting for the caller's own windows
  std::deque<std::string> ownInputArriving;  // more of it, one message per sleep

  std::vector<std::string> handedBack;  // the caller's own input, as posted back to its windows

  // What happened, in order: every call but the clock's, and what the client received.
  std::vector<std::string> calls;
  std::vector<std::string> received;
  std::vector<KeyboardInput> records;
  std::uint64_t now = 0;

  Hwnd findWindow(const char* className) override {
    const auto found = windowsByClass.find(className);
    const Hwnd window = found == windowsByClass.end() ? 0 : found->second;
    log("find " + std::string(className) + " -> " + std::to_string(window));
    return window;
  }
  void setForegroundWindow(Hwnd window) override {
    log("front " + std::to_string(window));
    if (window == 0 || frontAfterSleeps < 0) return;
    askedToFront_ = window;
    sleepsToFront_ = frontAfterSleeps;
    if (sleepsToFront_ == 0) foreground = window;
  }
  std::uint32_t mapVirtualKey(std::uint32_t code, std::uint32_t mapType) override {
    log("map " + std::to_string(code) + " " + std::to_string(mapType));
    return mapType == 0 && code == 0x1B ? 0x01 : mapType == 0 && code == 0x0D ? 0x1C : 0;
  }
  void sendInput(std::span<const KeyboardInput> input) override {
    log("sendInput " + std::to_string(input.size()));
    records.insert(records.end(), input.begin(), input.end());
    // Keys for a window of the caller's own thread are not read while the caller runs.
    const ThreadId front = threadOf[foreground];
    if (front != 0 && front != self) queue_.insert(queue_.end(), input.begin(), input.end());
  }
  ThreadId windowThreadId(Hwnd window) override {
    const auto found = threadOf.find(window);
    const ThreadId thread = found == threadOf.end() ? 0 : found->second;
    log("thread " + std::to_string(window) + " -> " + std::to_string(thread));
    return thread;
  }
  ThreadId currentThreadId() override {
    log("self -> " + std::to_string(self));
    return self;
  }
  bool attachThreadInput(ThreadId from, ThreadId to, bool attach) override {
    const bool done = attachSucceeds && to != 0 && from != to;
    log(std::string(attach ? "attach " : "detach ") + std::to_string(from) + " " + std::to_string(to) +
        (done ? "" : " fails"));
    if (done) attachedTo_ = attach ? to : 0;
    return done;
  }
  bool isIconic(Hwnd window) override {
    log("iconic " + std::to_string(window) + " -> " + std::to_string(minimised.contains(window)));
    return minimised.contains(window);
  }
  void restoreWindow(Hwnd window) override {
    log("restore " + std::to_string(window));
    if (restoreWorks) minimised.erase(window);
  }
  bool isWindowVisible(Hwnd window) override { return !hidden.contains(window); }
  Hwnd rootOf(Hwnd window) override {
    for (auto parent = parents.find(window); parent != parents.end(); parent = parents.find(window)) {
      window = parent->second;
    }
    return window;
  }
  void setFocus(Hwnd window) override {
    log("setFocus " + std::to_string(window));
    const auto passed = focusPassesTo.find(window);
    focus_ = passed == focusPassesTo.end() ? window : passed->second;
  }
  Hwnd getFocus() override {
    log("getFocus -> " + std::to_string(focus_));
    return focus_;
  }
  bool sendMessageTimeout(Hwnd window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                          std::uint32_t timeoutMs) override {
    return deliver("send ", window, message, wParam, lParam, timeoutMs, false);
  }
  bool sendMessageTimeoutW(Hwnd window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                           std::uint32_t timeoutMs) override {
    return deliver("sendW ", window, message, wParam, lParam, timeoutMs, true);
  }
  bool isWindowUnicode(Hwnd window) override {
    const bool unicode = unicodeWindows.contains(window);
    log("unicode " + std::to_string(window) + " -> " + std::to_string(unicode));
    return unicode;
  }
  // The lists are read in Windows-1252 under both code pages modelled.
  std::u16string lineToUtf16(std::string_view line) override {
    std::u16string text;
    for (const char byte : line) text += static_cast<char16_t>(win1252ToUnicode(static_cast<unsigned char>(byte)));
    return text;
  }
  std::int16_t getKeyState(int virtualKey) override {
    const bool shared = attachedTo_ != 0 && attachedTo_ == threadOf[foreground];
    const std::int16_t state = shared && down_[virtualKey] ? -32768 : 0;
    log("keyState " + std::to_string(virtualKey) + " -> " + std::to_string(state));
    return state;
  }
  // Modifier keys the player holds down (virtual-key codes), until the clock reaches releasedAt.
  std::set<int> heldKeys;
  std::uint64_t releasedAt = UINT64_MAX;
  std::int16_t getAsyncKeyState(int virtualKey) override {
    const bool down = heldKeys.contains(virtualKey) && now < releasedAt;
    return down ? static_cast<std::int16_t>(-32768) : std::int16_t{0};
  }
  Hwnd getForegroundWindow() override {
    log("foreground -> " + std::to_string(foreground));
    return foreground;
  }
  int getWindowText(Hwnd window, char* buffer, int count) override {
    log("text " + std::to_string(window) + " " + std::to_string(count));
    const std::string title = titles[window].substr(0, static_cast<std::size_t>(count - 1));
    title.copy(buffer, title.size());
    buffer[title.size()] = '\0';
    return static_cast<int>(title.size());
  }
  std::vector<Hwnd> topLevelWindows() override {
    log("list");
    return zOrder;
  }
  std::string className(Hwnd window) override {
    for (const auto& [name, handle] : windowsByClass) {
      if (handle == window) return name;
    }
    return {};
  }
  // A window not named in processOf has a process of its own, numbered as the window.
  std::uint32_t processId(Hwnd window) override {
    const auto found = processOf.find(window);
    return found == processOf.end() ? static_cast<std::uint32_t>(window) : found->second;
  }
  std::string programPath(std::uint32_t processId) override {
    log("program " + std::to_string(processId));
    return programs[processId];
  }
  std::uint32_t currentProcessId() override { return ownProcess; }
  std::optional<std::uint32_t> integrityLevel(std::uint32_t processId) override {
    log("integrity " + std::to_string(processId));
    const auto found = integrityOf.find(processId);
    return found != integrityOf.end() ? found->second : 0x2000;
  }
  bool messagesBlocked(Hwnd window, std::uint32_t timeoutMs) override {
    log("probe " + std::to_string(window) + " " + std::to_string(timeoutMs));
    return refusingMessages.contains(window);
  }
  std::uint64_t tickCount() override { return now; }
  void sleep(std::uint32_t milliseconds) override {
    log("sleep " + std::to_string(milliseconds));
    now += milliseconds;
    if (sleepsToFront_ > 0 && --sleepsToFront_ == 0) foreground = askedToFront_;
    if (!ownInputArriving.empty()) {
      ownInput.push_back(ownInputArriving.front());
      ownInputArriving.pop_front();
    }
    readOneKeyEvent();
  }
  bool setAsideOwnInput() override {
    log("setAside " + std::to_string(ownInput.size()));
    const bool took = !ownInput.empty() && !isPress(ownInput.front());
    while (!ownInput.empty() && !isPress(ownInput.front())) {
      setAside_.push_back(ownInput.front());
      ownInput.pop_front();
    }
    return took;
  }
  bool ownPressWaiting() override {
    const bool waiting = !ownInput.empty() && isPress(ownInput.front());
    log(std::string("pressWaiting -> ") + (waiting ? "yes" : "no"));
    return waiting;
  }
  void wake(Hwnd window) override { log("wake " + std::to_string(window)); }
  void handBackOwnInput() override {
    log("handBack " + std::to_string(setAside_.size()));
    handedBack.insert(handedBack.end(), setAside_.begin(), setAside_.end());
    setAside_.clear();
  }

  // The calls that start with one of the prefixes, in order.
  std::vector<std::string> callsStartingWith(std::initializer_list<std::string_view> prefixes) const {
    std::vector<std::string> result;
    for (const auto& call : calls) {
      for (auto prefix : prefixes) {
        if (call.starts_with(prefix)) {
          result.push_back(call);
          break;
        }
      }
    }
    return result;
  }

 private:
  void log(std::string call) { calls.push_back(std::move(call)); }
  static bool isPress(const std::string& input) { return input.starts_with("press"); }
  bool deliver(const std::string& call, Hwnd window, std::uint32_t message, std::uintptr_t wParam,
               std::intptr_t lParam, std::uint32_t timeoutMs, bool wide) {
    log(call + std::to_string(window) + " " + std::to_string(message) + " " + std::to_string(wParam) + " " +
        std::to_string(lParam) + " " + std::to_string(timeoutMs));
    if (window == 0 || closed_.contains(window)) return false;
    if (messagesHandled == 0 && closesWhenItStops) {
      close(threadOf[window]);
      return false;
    }
    if (messagesHandled == 0) {
      now += timeoutMs;
      return false;
    }
    if (messagesHandled > 0) --messagesHandled;
    if (message == kWmChar) {
      received.push_back("char " + std::to_string(asReceived(window, wParam, wide)));
      if (afterCharacter) afterCharacter();
    }
    return true;
  }
  // The thread's windows close: the handles lead nowhere any more.
  void close(ThreadId thread) {
    for (auto it = threadOf.begin(); it != threadOf.end();) {
      if (it->second != thread) {
        ++it;
        continue;
      }
      closed_.insert(it->first);
      if (foreground == it->first) foreground = 0;
      it = threadOf.erase(it);
    }
  }
  // The character as the window's procedure gets it.
  std::uintptr_t asReceived(Hwnd window, std::uintptr_t character, bool wide) const {
    const bool unicode = unicodeWindows.contains(window);
    if (wide == unicode) return character;
    if (unicode) {  // a byte, made UTF-16 through the ANSI code page
      if (character < 0x80) return character;
      return ansiCodePageIsUtf8 ? 0xFFFD : win1252ToUnicode(static_cast<unsigned char>(character));
    }
    if (character < 0x80) return character;  // UTF-16, made a byte through the ANSI code page
    return ansiCodePageIsUtf8 ? '?' : unicodeToWin1252(static_cast<char32_t>(character)).value_or('?');
  }
  void readOneKeyEvent() {
    const bool heldBack = attachedTo_ != 0 && !ownInput.empty();
    if (!clientReadsKeys || messagesHandled == 0 || heldBack || queue_.empty()) return;
    const KeyboardInput event = queue_.front();
    queue_.pop_front();
    const bool down = (event.dwFlags & kKeyEventKeyUp) == 0;
    down_[event.wVk] = down;
    if (down) received.push_back("key " + std::to_string(event.wVk));
  }

  std::set<Hwnd> closed_;
  std::deque<KeyboardInput> queue_;
  std::vector<std::string> setAside_;
  std::map<int, bool> down_;
  Hwnd askedToFront_ = 0;
  int sleepsToFront_ = 0;
  ThreadId attachedTo_ = 0;
  Hwnd focus_ = 0;
};

}  // namespace kalvox::win32::test
