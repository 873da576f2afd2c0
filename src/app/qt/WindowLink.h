#pragma once
// The program's link to the window system: typing into the game client and reading the
// foreground window's title, plus parking the main window where the window manager would not let
// it go (off screen; under a compositor that keeps windows on screen, out of sight where it
// stands) and reading where its frame stands.

#include <memory>

#include "FrameGeometry.h"
#include "WindowSystem.h"

namespace kalvox::ui {

struct WindowLink {
  std::unique_ptr<WindowSystem> windowSystem;
  std::shared_ptr<void> placement;  // keeps the direct placement's connection open

  // Lets frame read and move the shown window's frame straight at the X server.
  void placeFramesDirectly(FrameGeometry& frame) const;
};

// Throws std::runtime_error when no X server can be reached.
WindowLink connectWindowSystem();

}  // namespace kalvox::ui
