#pragma once
// Reads and sets where a top-level window stands, as the X server has it: the outer top-left
// corner of its frame as the window manager announces it (of the window itself without a window
// manager), in root coordinates.
// Brings in no X11 header, so toolkit code may use it beside its own windows.

#include <cstdint>
#include <memory>
#include <optional>

#include "WindowSystem.h"

namespace kalvox {

struct ScreenPosition {
  std::int32_t left = 0;
  std::int32_t top = 0;
  bool operator==(const ScreenPosition&) const = default;
};

class X11WindowPlacement {
 public:
  // Its own connection to the named display, or to $DISPLAY for nullptr, opened when first
  // needed; the calls throw std::runtime_error when no X server answers.
  explicit X11WindowPlacement(const char* displayName = nullptr);
  ~X11WindowPlacement();

  // Where the window's frame stands now; nothing when the window is gone.
  std::optional<ScreenPosition> outerPosition(WindowHandle window);

  // Puts the window's frame at the position, its size unchanged, and returns once it stands
  // there. The request goes to the window manager first; one that keeps application windows
  // partly on screen (openbox keeps a tenth of them visible) answers with another position, and
  // then the frame is moved directly (marked override-redirect for that one move, since the
  // window manager redirects moves of its frames too) and the client told where it stands, as a
  // window manager would. The window manager's idea of the position stays where it put the
  // window, so a later request brings the window back the ordinary way. False when the window
  // is gone or does not stand at the position in the end.
  //
  // A window taken off the screen by withdraw() is mapped again at the position instead; true
  // once the window manager manages it again.
  bool moveOuterTo(WindowHandle window, ScreenPosition position);

  // Takes the window off the screen where the X server's positions do not decide what shows:
  // under Xwayland the compositor shows each window where it placed it itself and keeps every
  // window it manages on screen, so a frame moved past it would stay in sight. The window is
  // withdrawn (unmapped, ICCCM 4.1.4) with its window-manager states remembered; moveOuterTo
  // maps it again, with those states and without taking the focus from the window in front
  // (_NET_WM_USER_TIME 0). False, and the window left as it is, when the window is gone or the
  // window manager does not read the user time (it would focus the window when it comes back).
  bool withdraw(WindowHandle window);

  // A window manager marks a window it maps without giving it the focus as asking for attention
  // (mutter does, and GNOME then announces the window as ready), a little after it maps it. For
  // a window coming back from withdraw() that is no event for the user: this asks the window
  // manager to take the mark off. True when the window carried the mark.
  bool dropAttentionMark(WindowHandle window);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kalvox
