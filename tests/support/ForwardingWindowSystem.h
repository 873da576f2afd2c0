#pragma once
// A window system that passes every call on to another, so a test can step in at one call (the
// user clicks elsewhere once the text is typed, say) and leave the rest as it is.

#include "WindowSystem.h"

namespace kalvox::test {

class ForwardingWindowSystem : public WindowSystem {
 public:
  explicit ForwardingWindowSystem(WindowSystem& windows) : windows_(windows) {}

  WindowHandle findWindowByClass(std::string_view className) override { return windows_.findWindowByClass(className); }
  std::vector<TopLevelWindow> topLevelWindows() override { return windows_.topLevelWindows(); }
  TopLevelWindow foregroundWindow() override { return windows_.foregroundWindow(); }
  bool waylandSession() const override { return windows_.waylandSession(); }
  Fronting bringToFront(WindowHandle window) override { return windows_.bringToFront(window); }
  bool tapKey(Key key, WindowHandle client) override { return windows_.tapKey(key, client); }
  Typed typeIntoWindow(WindowHandle window, std::string_view text) override {
    return windows_.typeIntoWindow(window, text);
  }
  bool modifiersHeld() override { return windows_.modifiersHeld(); }
  bool inputRead(WindowHandle client) override { return windows_.inputRead(client); }
  bool beyondReach(WindowHandle client) override { return windows_.beyondReach(client); }
  void pause(std::chrono::milliseconds duration) override { windows_.pause(duration); }
  std::string foregroundTitle() override { return windows_.foregroundTitle(); }
  void beginSend() override { windows_.beginSend(); }

 private:
  WindowSystem& windows_;
};

}  // namespace kalvox::test
