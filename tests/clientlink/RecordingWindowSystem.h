#pragma once
// A window system that records every call as a line of text, with scripted windows and titles,
// and what each window received: a key goes to the window in front, typed text to the window
// named.

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "WindowSystem.h"

namespace kalvox::test {

class RecordingWindowSystem : public WindowSystem {
 public:
  // The windows listed, the one in front last first; then one window of each class named here.
  std::vector<TopLevelWindow> windows;
  std::map<std::string, WindowHandle, std::less<>> windowsByClass;
  // The window in front: its title, and its handle, class and program when a test names them.
  std::string title;
  TopLevelWindow inFront;
  bool wayland = false;
  std::vector<std::string> calls;
  // What each window received, in order: "<Escape>" and "<Return>" for keys, the bytes that
  // arrived for each typed text. Keys pressed while no window is in front are kept under 0.
  std::map<WindowHandle, std::vector<std::string>> received;
  // How many more bytes the windows take; typing stops after them, as when a client hangs or
  // loses the focus midway.
  std::size_t bytesTaken = std::numeric_limits<std::size_t>::max();

  int lookUps() const { return lookUps_; }

  WindowHandle findWindowByClass(std::string_view className) override {
    const auto found = windowsByClass.find(className);
    const WindowHandle window = found == windowsByClass.end() ? 0 : found->second;
    calls.push_back("find " + std::string(className) + " -> " + std::to_string(window));
    ++lookUps_;
    return window;
  }
  std::vector<TopLevelWindow> topLevelWindows() override {
    std::vector<TopLevelWindow> listed = windows;
    for (const auto& [className, handle] : windowsByClass) listed.push_back({handle, className, "", "", ""});
    calls.push_back("list " + std::to_string(listed.size()));
    ++lookUps_;
    return listed;
  }
  TopLevelWindow foregroundWindow() override {
    TopLevelWindow window = inFront;
    window.title = title;
    if (window.handle == 0 && !title.empty()) window.handle = 1;
    return window;
  }
  bool waylandSession() const override { return wayland; }
  void bringToFront(WindowHandle window) override {
    calls.push_back("front " + std::to_string(window));
    if (window != 0) front_ = window;
  }
  void tapKey(Key key) override {
    calls.push_back(key == Key::Escape ? "key Escape" : "key Return");
    received[front_].push_back(key == Key::Escape ? "<Escape>" : "<Return>");
  }
  bool typeIntoWindow(WindowHandle window, std::string_view text) override {
    calls.push_back("type " + std::to_string(window) + " \"" + std::string(text) + "\"");
    if (window == 0) return false;
    const std::size_t taken = std::min(text.size(), bytesTaken);
    bytesTaken -= taken;
    received[window].emplace_back(text.substr(0, taken));
    return taken == text.size();
  }
  std::string foregroundTitle() override { return title; }

 private:
  int lookUps_ = 0;
  WindowHandle front_ = 0;
};

}  // namespace kalvox::test
