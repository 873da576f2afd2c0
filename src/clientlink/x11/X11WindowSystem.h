#pragma once
// The client link's window system on X11: Xlib finds, fronts and names windows, XTest types.
// This header brings in no X11 header, so any code may hold one.

#include <chrono>
#include <memory>

#include "WindowSystem.h"

namespace kalvox {

struct X11Timing {
  // How long a window may take to hold the focus once asked to come to the front.
  std::chrono::milliseconds focusTimeout{1000};
  // How long after its last press a keycode bound to a character missing from the map keeps
  // that binding before it may change or be restored, when the client cannot confirm that it
  // has read the key (see pingFence): the time a client may take to read it.
  std::chrono::milliseconds remapSettle{250};
  // The same before the map is restored at the end. Longer, since nothing follows that could
  // tell a late client from a lost key: a sender that ends right after its line (kalvox-send)
  // must not take the characters away before a busy client has read them.
  std::chrono::milliseconds restoreSettle{1000};
  // Whether a client that answers the window manager's ping is asked to confirm it has read the
  // keys, so a keycode changes as soon as it has, and not before, however slow the client is...
  bool pingFence = true;
  // ...as long as it answers within this time after the key; then the settle times above apply,
  // and the client is not asked again during that line.
  std::chrono::milliseconds pingAnswerLimit{1000};
};

class X11WindowSystem : public WindowSystem {
 public:
  // Connects to the named display, or to $DISPLAY for nullptr; throws std::runtime_error when
  // no X server answers.
  explicit X11WindowSystem(const char* displayName = nullptr, X11Timing timing = {});
  // Gives the keycodes it bound for missing characters their empty binding back.
  ~X11WindowSystem() override;

  // The topmost top-level client window whose WM_CLASS holds the name as either string.
  WindowHandle findWindowByClass(std::string_view className) override;
  // The client windows a player could bring to the front: those the window manager stacks
  // (topmost first), then others shown or minimised; not withdrawn ones.
  std::vector<TopLevelWindow> topLevelWindows() override;
  // The window foregroundTitle reads the title of.
  TopLevelWindow foregroundWindow() override;
  // WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland", when the window system was made.
  bool waylandSession() const override;
  // A minimised window is mapped, which brings it back; then through the window manager's
  // _NET_ACTIVE_WINDOW, else raise and focus; then waits (at most focusTimeout) until the window
  // holds the focus. A window the window manager refused during
  // this send is not asked for again, nor, in any send, one it refused and still marks as
  // demanding attention.
  Fronting bringToFront(WindowHandle window) override;
  // Presses the key into the client when it was the window last brought to the front and holds
  // the focus; true then. When it did not come to the front, or has lost the focus since, or a
  // modifier key is held, no window gets the key, and the result is false.
  bool tapKey(Key key, WindowHandle client) override;
  // Brings the window to the front unless it holds the focus already, then types the text as
  // key presses. Nothing is typed (NoFocus) when the window cannot take the focus, so no other
  // window gets the text; nor while a modifier key is held (KeysHeld), nor when a byte has no key
  // (NoKey). Stopped when the window closes or loses the focus midway, KeysHeld when a modifier
  // key goes down midway.
  Typed typeIntoWindow(WindowHandle window, std::string_view text) override;
  // A modifier key held down, as XKB's base state has it.
  bool modifiersHeld() override;
  // Through the window manager's ping (_NET_WM_PING), which the client answers from the event
  // loop that reads its keys; false for a client that does not offer it or did not answer.
  bool inputRead(WindowHandle client) override;
  // _NET_ACTIVE_WINDOW's _NET_WM_NAME or WM_NAME, or without a window manager the title of the
  // top-level window holding the focus.
  std::string foregroundTitle() override;
  // Forgets the refusals of the last send, but for windows still marked: this one asks again.
  void beginSend() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kalvox
