#pragma once
// The client link on Windows: finds the client by window class, brings it to the front, presses
// keys through the input stream and hands characters to the focused window as WM_CHAR messages
// (bytes to an ANSI window, UTF-16 to a Unicode one).

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Win32Api.h"
#include "WindowSystem.h"

namespace kalvox::win32 {

// How long the link waits for a client before it gives up, so that a hung or slow client can
// delay a line but never freeze Kalvox.
struct Waits {
  // For a window brought to the front to be in front (twice at most: for its thread to take
  // the activation, then for the window to show as in front).
  std::uint32_t frontMs = 1000;
  // For the window in front to read a pressed key from its queue.
  std::uint32_t keyTakenMs = 1000;
  // For the focused window to handle one character.
  std::uint32_t characterMs = 1000;
  // For a client whose key did not show as read in time to answer a message, which tells a
  // client that read the key from one that hangs.
  std::uint32_t stillAnsweringMs = 200;
};

class Win32WindowSystem final : public WindowSystem {
 public:
  explicit Win32WindowSystem(std::unique_ptr<Win32Api> api, Waits waits = {});

  WindowHandle findWindowByClass(std::string_view className) override;
  // The top-level windows that are visible (a minimised one is too), in their z-order. A hidden
  // window would not come to the front.
  std::vector<TopLevelWindow> topLevelWindows() override;
  TopLevelWindow foregroundWindow() override;
  // Restores the window when it is minimised, asks for it to come to the front and waits until
  // it is there, restored.
  Fronting bringToFront(WindowHandle window) override;
  // Presses the key, only while the client is the window in front, and releases it once the
  // client has read the key-down (see the .cpp for why); true then. False, with no key pressed,
  // when another window or none is in front, its focus is not within it, a modifier key is held,
  // the client did not answer in time earlier in this send, or Kalvox's own input stands in its
  // way; false too when it did not read the key in time.
  bool tapKey(Key key, WindowHandle client) override;
  // Only into the window in front, with the keyboard focus within it: NoFocus, with nothing
  // sent, when it is not in front, the attach fails (a client gone or refusing) or the focus did
  // not go to it or a child of it. KeysHeld while a modifier key is down. Midway: Hung when a
  // character is not handled in time, Stopped when the window closes or another comes to the
  // front, KeysHeld when a modifier key goes down; the rest of the text is then not sent.
  Typed typeIntoWindow(WindowHandle window, std::string_view text) override;
  // Shift, Ctrl, Alt (AltGr is Ctrl and Alt) or a Windows key down, as GetAsyncKeyState says.
  bool modifiersHeld() override;
  // The client's thread has handled a WM_NULL: it read every message sent before.
  bool inputRead(WindowHandle client) override;
  // The client's process has a higher integrity level than Kalvox's, or, where Windows does not
  // let Kalvox read it, Windows refuses to deliver Kalvox's messages to the client.
  bool beyondReach(WindowHandle client) override;
  // Waits as the bounded waits do, handling the messages other threads send to Kalvox's.
  void pause(std::chrono::milliseconds duration) override;
  std::string foregroundTitle() override;
  // Forgets the client that did not answer in time during the last send.
  void beginSend() override;

 private:
  enum class KeyRead { Read, HeldBehindOwnPress, TimedOut };

  // The key-down and key-up records for SendInput.
  std::array<KeyboardInput, 2> keyRecords(std::uint16_t code);
  KeyRead waitUntilDown(std::uint16_t code, WindowHandle inFront);
  // Whether the keyboard focus of the attached thread is within the window, given to the window
  // when it is not.
  bool focusWithin(Hwnd window);
  std::string titleOf(Hwnd window);
  // Class, title and program; programs holds the programs of the processes asked so far, as
  // many windows share one.
  TopLevelWindow describe(Hwnd window, std::map<std::uint32_t, std::string>& programs);
  // Hands the focus window the text's characters while the window stays in front.
  Typed sendCharacters(Hwnd window, Hwnd focus, std::string_view text);
  // The wParam of each WM_CHAR for the text: its UTF-16 code units for a Unicode window, its
  // bytes for an ANSI one.
  std::vector<std::uintptr_t> characterCodes(std::string_view text, bool unicode);

  std::unique_ptr<Win32Api> api_;
  Waits waits_;
  // The thread of a client that did not answer within its wait during this send (hung, or too
  // slow): every later step would wait the same in vain, so none waits for it again.
  ThreadId unanswering_ = 0;
};

}  // namespace kalvox::win32
