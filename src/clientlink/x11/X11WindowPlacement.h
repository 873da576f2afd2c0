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
  // A window made invisible by conceal() is shown again first.
  bool moveOuterTo(WindowHandle window, ScreenPosition position);

  // Takes the window out of sight where the X server's positions do not decide what shows: under
  // Xwayland the compositor shows each window where it placed it itself and keeps every window
  // it manages on screen, so a frame moved past it would stay in sight. The window stays mapped
  // where it stands, so the window manager keeps listing it (task bar, window switcher, close
  // requests) and the user can switch to it. It is drawn fully transparent
  // (_NET_WM_WINDOW_OPACITY 0, frame and shadow included) and kept below every other window
  // (_NET_WM_STATE_BELOW instead of _NET_WM_STATE_ABOVE), where it takes no click meant for
  // them. moveOuterTo shows it again in its former layer without taking the focus from the
  // window in front. False, and the window left as it is, when the window is gone or the window
  // manager does not announce that it draws windows with their opacity and keeps windows below.
  bool conceal(WindowHandle window);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kalvox
