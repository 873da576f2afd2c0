#include "Win32WindowSystem.h"

#include <array>
#include <string>
#include <vector>

namespace kalvox::win32 {

namespace {
// GetWindowTextA's buffer: at most 254 characters and the terminator.
constexpr int kTitleBuffer = 255;
// How often a wait looks again.
constexpr std::uint32_t kPollMs = 1;
}  // namespace

Win32WindowSystem::Win32WindowSystem(std::unique_ptr<Win32Api> api, Waits waits)
    : api_(std::move(api)), waits_(waits) {}

WindowHandle Win32WindowSystem::findWindowByClass(std::string_view className) {
  return api_->findWindow(std::string(className).c_str());
}

// The foreground changes only once the window's thread has taken the activation; until then
// a key press goes to the window that was in front before, or nowhere. The activation, and the
// deactivation an earlier change of the foreground may still have pending there, reach that
// thread as messages sent ahead of a WM_NULL: once it has handled the WM_NULL, what it reports
// as in front stays so. Then the request waits, a bounded time, until the window is in front.
// A window that does not handle the WM_NULL in time cannot take the activation either.
void Win32WindowSystem::bringToFront(WindowHandle window) {
  api_->setForegroundWindow(window);
  if (window == 0 || !api_->sendMessageTimeout(window, kWmNull, 0, 0, waits_.frontMs)) return;
  const std::uint64_t deadline = api_->tickCount() + waits_.frontMs;
  while (api_->getForegroundWindow() != window && api_->tickCount() < deadline) api_->sleep(kPollMs);
}

// Key events from SendInput are queued and reach the client when its thread next reads its
// input, while WM_CHAR messages are handled at once. Left alone, the Escape key can therefore
// arrive after the character 27 or in the middle of the text, where it clears the half-typed
// line. So a key press waits for the client: attached to the thread in front, Kalvox shares its
// key state, in which the key shows as down once that thread has read the key-down. Only then
// is the key released and the caller goes on, so the characters that follow come after the key.
// The down state is watched rather than the toggle bit: Wine resets the shared key state on
// attaching and afterwards brings it back in line with the system's, which can undo a toggle
// the client caused, while a key held down stays down in both.
// Attached, the two threads also share one input queue, read in order: a message for one of
// Kalvox's windows ahead of the key (the release of the double-click that started the line, the
// pointer moving over the list) holds the client's keys back until Kalvox reads it, which it
// does not while it waits. So the input that comes for Kalvox's own windows meanwhile is taken
// aside, and posted back to them once the key is through. A client that found only Kalvox's
// input ahead and went back to sleep is not woken by its removal (Wine): it is woken then.
void Win32WindowSystem::tapKey(Key key) {
  const auto code = static_cast<std::uint16_t>(key);
  const std::array<KeyboardInput, 2> records = keyRecords(code);
  const ThreadId self = api_->currentThreadId();
  const Hwnd inFront = api_->getForegroundWindow();
  const ThreadId front = api_->windowThreadId(inFront);
  // A window of Kalvox's own thread reads nothing while this runs, and without a window in
  // front or an attach there is no shared key state to watch: then the key goes unwatched.
  if (front == 0 || front == self || !api_->attachThreadInput(self, front, true)) {
    api_->sendInput(records);
    return;
  }
  api_->setAsideOwnInput();
  api_->sendInput(std::span(records).first(1));
  waitUntilDown(code, inFront);
  api_->sendInput(std::span(records).last(1));
  api_->attachThreadInput(self, front, false);
  api_->handBackOwnInput();
}

std::array<KeyboardInput, 2> Win32WindowSystem::keyRecords(std::uint16_t code) {
  std::array<KeyboardInput, 2> records{};
  records[0].type = kInputKeyboard;
  records[0].wVk = code;
  records[0].wScan = static_cast<std::uint16_t>(api_->mapVirtualKey(code, kMapVirtualKeyToScanCode));
  records[1].type = kInputKeyboard;
  records[1].wVk = code;
  records[1].wScan = static_cast<std::uint16_t>(api_->mapVirtualKey(code, kMapVirtualKeyToScanCode));
  records[1].dwFlags = kKeyEventKeyUp;
  return records;
}

void Win32WindowSystem::waitUntilDown(std::uint16_t code, WindowHandle inFront) {
  const std::uint64_t deadline = api_->tickCount() + waits_.keyTakenMs;
  while (api_->getKeyState(code) >= 0 && api_->tickCount() < deadline) {
    api_->sleep(kPollMs);
    if (api_->setAsideOwnInput()) api_->wake(inFront);
  }
}

bool Win32WindowSystem::typeIntoWindow(WindowHandle window, std::string_view text) {
  const ThreadId target = api_->windowThreadId(window);
  const ThreadId self = api_->currentThreadId();
  if (target != self && !api_->attachThreadInput(self, target, true)) return false;
  api_->setFocus(window);
  const Hwnd focus = api_->getFocus();
  // A character sent to a Unicode window (the SDL clients') as a byte is converted through the
  // ANSI code page, which on a UTF-8 system makes every byte above 127 a U+FFFD: such a window
  // gets the line's characters as UTF-16 instead. An ANSI window (the classic client's) gets the
  // bytes themselves.
  const bool unicode = api_->isWindowUnicode(focus);
  bool every = true;
  for (const std::uintptr_t character : characterCodes(text, unicode)) {
    // lParam 1 is a repeat count of 1. A character the client did not handle in time ends the
    // text: one sent after it could overtake it.
    const bool handled = unicode ? api_->sendMessageTimeoutW(focus, kWmChar, character, 1, waits_.characterMs)
                                 : api_->sendMessageTimeout(focus, kWmChar, character, 1, waits_.characterMs);
    if (!handled) {
      every = false;
      break;
    }
  }
  api_->attachThreadInput(self, target, false);
  return every;
}

std::vector<std::uintptr_t> Win32WindowSystem::characterCodes(std::string_view text, bool unicode) {
  std::vector<std::uintptr_t> codes;
  if (unicode) {
    for (const char16_t unit : api_->lineToUtf16(text)) codes.push_back(unit);
  } else {
    for (const char byte : text) codes.push_back(static_cast<unsigned char>(byte));  // not sign-extended
  }
  return codes;
}

std::string Win32WindowSystem::foregroundTitle() {
  std::array<char, kTitleBuffer> buffer{};
  const int length = api_->getWindowText(api_->getForegroundWindow(), buffer.data(), kTitleBuffer);
  return length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length)) : std::string();
}

}  // namespace kalvox::win32
