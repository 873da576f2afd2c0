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
// A window that does not handle the WM_NULL in time cannot take the activation either; nor one
// whose thread did not answer earlier in this send, which is not waited for again.
// A minimised window can become the foreground window while it stays an icon, taking keys the
// player never sees: it is restored first, and counts as in front only once it is back.
Fronting Win32WindowSystem::bringToFront(WindowHandle window) {
  const bool minimised = window != 0 && api_->isIconic(window);
  const bool already = window != 0 && !minimised && api_->getForegroundWindow() == window;
  if (minimised) api_->restoreWindow(window);
  api_->setForegroundWindow(window);
  if (window == 0) return Fronting::NotFronted;
  const ThreadId thread = api_->windowThreadId(window);
  if (thread != 0 && thread == unanswering_) return Fronting::NotFronted;
  if (!api_->sendMessageTimeout(window, kWmNull, 0, 0, waits_.frontMs)) {
    unanswering_ = thread;
    return Fronting::NotFronted;
  }
  const auto inFront = [&] { return api_->getForegroundWindow() == window && !api_->isIconic(window); };
  const std::uint64_t deadline = api_->tickCount() + waits_.frontMs;
  while (!inFront() && api_->tickCount() < deadline) api_->sleep(kPollMs);
  if (!inFront()) return Fronting::NotFronted;
  return already ? Fronting::AlreadyInFront : Fronting::Fronted;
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
// A pointer press is not taken aside (see SystemWin32Api): while one waits there, the client
// reads no key until Kalvox has returned and handled it. A key is then not pressed at all, or,
// when the press came after it, no longer waited for; either way the key counts as not taken.
// A key goes only to the client: pressed into whatever else is in front, it could close a dialog
// or send a line in another program.
bool Win32WindowSystem::tapKey(Key key, WindowHandle client) {
  const Hwnd inFront = api_->getForegroundWindow();
  if (client == 0 || inFront != client) return false;
  const ThreadId front = api_->windowThreadId(inFront);
  if (front == 0 || front == unanswering_) return false;
  // With Alt held, the key would come as a system key (Return would not send); with Ctrl, as a
  // shortcut.
  if (modifiersHeld()) return false;
  const auto code = static_cast<std::uint16_t>(key);
  const std::array<KeyboardInput, 2> records = keyRecords(code);
  const ThreadId self = api_->currentThreadId();
  // A window of Kalvox's own thread reads nothing while this runs, and without an attach there
  // is no shared key state to watch: then the key goes unwatched.
  if (front == self || !api_->attachThreadInput(self, front, true)) {
    api_->sendInput(records);
    return true;
  }
  // Without a focus window the thread in front takes keys as system keys (Return sends nothing);
  // with its focus in another window, that window gets them.
  if (!focusWithin(inFront)) {
    api_->attachThreadInput(self, front, false);
    return false;
  }
  api_->setAsideOwnInput();
  KeyRead read = KeyRead::HeldBehindOwnPress;
  if (!api_->ownPressWaiting()) {
    api_->sendInput(std::span(records).first(1));
    read = waitUntilDown(code, inFront);
    // Wine can lose the down state of a key the client did read, while Kalvox takes its own
    // pointer moves aside: a client that still answers reads its input (a press of Kalvox's
    // that could hold the key back was looked for), a hung one does not.
    if (read == KeyRead::TimedOut && api_->sendMessageTimeout(inFront, kWmNull, 0, 0, waits_.stillAnsweringMs)) {
      read = KeyRead::Read;
    }
    api_->sendInput(std::span(records).last(1));
  }
  api_->attachThreadInput(self, front, false);
  api_->handBackOwnInput();
  if (read == KeyRead::TimedOut) unanswering_ = front;
  return read == KeyRead::Read;
}

bool Win32WindowSystem::focusWithin(Hwnd window) {
  const auto within = [&](Hwnd focus) { return focus != 0 && api_->rootOf(focus) == window; };
  if (within(api_->getFocus())) return true;
  api_->setFocus(window);
  return within(api_->getFocus());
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

Win32WindowSystem::KeyRead Win32WindowSystem::waitUntilDown(std::uint16_t code, WindowHandle inFront) {
  const std::uint64_t deadline = api_->tickCount() + waits_.keyTakenMs;
  for (;;) {
    if (api_->getKeyState(code) < 0) return KeyRead::Read;
    if (api_->tickCount() >= deadline) return KeyRead::TimedOut;
    if (api_->ownPressWaiting()) return KeyRead::HeldBehindOwnPress;
    api_->sleep(kPollMs);
    if (api_->setAsideOwnInput()) api_->wake(inFront);
  }
}

// The characters go to the client's focus window as messages, which reach it whether or not it
// is in front; but a client reads them as typed only while it holds the keyboard focus, and a
// client in the background or one whose focus sits elsewhere may take them for something else.
// So nothing is handed over before the client is in front with the focus within it, and the text
// stops when it is no longer in front or a modifier key goes down (a client asks the key state
// for each character).
Typed Win32WindowSystem::typeIntoWindow(WindowHandle window, std::string_view text) {
  if (window == 0 || api_->getForegroundWindow() != window) return Typed::NoFocus;
  const ThreadId target = api_->windowThreadId(window);
  if (target == 0) return Typed::NoFocus;
  if (target == unanswering_) return Typed::Hung;
  if (modifiersHeld()) return Typed::KeysHeld;
  const ThreadId self = api_->currentThreadId();
  const bool otherThread = target != self;
  if (otherThread && !api_->attachThreadInput(self, target, true)) return Typed::NoFocus;
  api_->setFocus(window);
  const Hwnd focus = api_->getFocus();
  const Typed typed =
      focus != 0 && api_->rootOf(focus) == window ? sendCharacters(window, focus, text) : Typed::NoFocus;
  if (otherThread) api_->attachThreadInput(self, target, false);
  if (typed == Typed::Hung) unanswering_ = target;
  return typed;
}

// A character sent to a Unicode window (the SDL clients') as a byte is converted through the
// ANSI code page, which on a UTF-8 system makes every byte above 127 a U+FFFD: such a window
// gets the line's characters as UTF-16 instead. An ANSI window (the classic client's) gets the
// bytes themselves.
Typed Win32WindowSystem::sendCharacters(Hwnd window, Hwnd focus, std::string_view text) {
  const bool unicode = api_->isWindowUnicode(focus);
  for (const std::uintptr_t character : characterCodes(text, unicode)) {
    if (api_->getForegroundWindow() != window) return Typed::Stopped;
    if (modifiersHeld()) return Typed::KeysHeld;
    // lParam 1 is a repeat count of 1. A character the client did not handle in time ends the
    // text: one sent after it could overtake it.
    const bool handled = unicode ? api_->sendMessageTimeoutW(focus, kWmChar, character, 1, waits_.characterMs)
                                 : api_->sendMessageTimeout(focus, kWmChar, character, 1, waits_.characterMs);
    if (!handled) return api_->windowThreadId(window) == 0 ? Typed::Stopped : Typed::Hung;  // closed, or hangs
  }
  return Typed::Whole;
}

bool Win32WindowSystem::modifiersHeld() {
  constexpr int kModifierKeys[] = {0x10 /*VK_SHIFT*/, 0x11 /*VK_CONTROL*/, 0x12 /*VK_MENU*/, 0x5B /*VK_LWIN*/,
                                   0x5C /*VK_RWIN*/};
  for (const int key : kModifierKeys) {
    if (api_->getAsyncKeyState(key) < 0) return true;
  }
  return false;
}

// User Interface Privilege Isolation drops, without a word, the keys and messages a process
// sends to one of a higher integrity level (started "as administrator"). The levels are compared
// when both can be read. Windows may keep Kalvox from reading the client's: then only a message
// that Windows refuses to deliver tells, so no client is taken for out of reach on a guess.
bool Win32WindowSystem::beyondReach(WindowHandle client) {
  const std::uint32_t process = client != 0 ? api_->processId(client) : 0;
  if (process == 0) return false;
  const auto own = api_->integrityLevel(api_->currentProcessId());
  const auto theirs = api_->integrityLevel(process);
  if (own && theirs) return *theirs > *own;
  return api_->messagesBlocked(client, waits_.stillAnsweringMs);
}

bool Win32WindowSystem::inputRead(WindowHandle client) {
  const ThreadId thread = api_->windowThreadId(client);
  if (thread == 0 || thread == unanswering_) return false;
  return api_->sendMessageTimeout(client, kWmNull, 0, 0, waits_.frontMs);
}

void Win32WindowSystem::pause(std::chrono::milliseconds duration) {
  const std::uint64_t deadline = api_->tickCount() + static_cast<std::uint64_t>(duration.count());
  for (std::uint64_t now = api_->tickCount(); now < deadline; now = api_->tickCount()) {
    api_->sleep(static_cast<std::uint32_t>(deadline - now));
  }
}

void Win32WindowSystem::beginSend() { unanswering_ = 0; }

std::vector<std::uintptr_t> Win32WindowSystem::characterCodes(std::string_view text, bool unicode) {
  std::vector<std::uintptr_t> codes;
  if (unicode) {
    for (const char16_t unit : api_->lineToUtf16(text)) codes.push_back(unit);
  } else {
    for (const char byte : text) codes.push_back(static_cast<unsigned char>(byte));  // not sign-extended
  }
  return codes;
}

std::string Win32WindowSystem::titleOf(Hwnd window) {
  std::array<char, kTitleBuffer> buffer{};
  const int length = api_->getWindowText(window, buffer.data(), kTitleBuffer);
  return length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length)) : std::string();
}

std::string Win32WindowSystem::foregroundTitle() { return titleOf(api_->getForegroundWindow()); }

TopLevelWindow Win32WindowSystem::describe(Hwnd window, std::map<std::uint32_t, std::string>& programs) {
  const std::uint32_t process = api_->processId(window);
  auto program = programs.find(process);
  if (program == programs.end()) program = programs.emplace(process, process ? api_->programPath(process) : "").first;
  const std::string& path = program->second;
  const std::string fileName = path.substr(path.find_last_of("\\/") + 1);  // npos + 1 is 0: no folder
  return {window, api_->className(window), "", titleOf(window), fileName, path};
}

std::vector<TopLevelWindow> Win32WindowSystem::topLevelWindows() {
  std::map<std::uint32_t, std::string> programs;
  std::vector<TopLevelWindow> windows;
  for (const Hwnd window : api_->topLevelWindows()) {
    if (api_->isWindowVisible(window)) windows.push_back(describe(window, programs));
  }
  return windows;
}

TopLevelWindow Win32WindowSystem::foregroundWindow() {
  const Hwnd window = api_->getForegroundWindow();
  if (window == 0) return {};
  std::map<std::uint32_t, std::string> programs;
  return describe(window, programs);
}

}  // namespace kalvox::win32
