#pragma once
// A window system that records every call as a line of text, with scripted windows and titles,
// and what each window received: a key reaches the client it is meant for only while that
// client is in front (no other window gets it), typed text goes to the window named.

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "WindowSystem.h"

namespace kalvox::test {

class RecordingWindowSystem : public WindowSystem {
 public:
  std::map<std::string, WindowHandle, std::less<>> windowsByClass;
  std::string title;
  std::vector<std::string> calls;
  // Called after each look-up, so a test can close the client between look-ups.
  std::function<void(int lookUps)> afterLookUp;
  // What each window received, in order: "<Escape>" and "<Return>" for keys, the bytes that
  // arrived for each typed text.
  std::map<WindowHandle, std::vector<std::string>> received;
  // How many more bytes the windows take; typing stops after them, as when a client hangs or
  // loses the focus midway.
  std::size_t bytesTaken = std::numeric_limits<std::size_t>::max();
  // How many more keys the client takes; the rest it does not read in time (hung, or held up).
  std::size_t keysTaken = std::numeric_limits<std::size_t>::max();
  // The window in front (Kalvox's own window, say), and the windows the system refuses to bring
  // to the front.
  WindowHandle inFront = 0;
  std::set<WindowHandle> refusedFront;

  int lookUps() const { return lookUps_; }

  WindowHandle findWindowByClass(std::string_view className) override {
    const auto found = windowsByClass.find(className);
    const WindowHandle window = found == windowsByClass.end() ? 0 : found->second;
    calls.push_back("find " + std::string(className) + " -> " + std::to_string(window));
    if (afterLookUp) afterLookUp(++lookUps_);
    else ++lookUps_;
    return window;
  }
  void bringToFront(WindowHandle window) override {
    calls.push_back("front " + std::to_string(window));
    if (window != 0 && !refusedFront.contains(window)) inFront = window;
  }
  bool tapKey(Key key, WindowHandle client) override {
    calls.push_back(key == Key::Escape ? "key Escape" : "key Return");
    if (client == 0 || client != inFront || keysTaken == 0) return false;
    --keysTaken;
    received[client].push_back(key == Key::Escape ? "<Escape>" : "<Return>");
    return true;
  }
  bool typeIntoWindow(WindowHandle window, std::string_view text) override {
    calls.push_back("type " + std::to_string(window) + " \"" + std::string(text) + "\"");
    if (!isOpen(window)) return false;
    const std::size_t taken = std::min(text.size(), bytesTaken);
    bytesTaken -= taken;
    received[window].emplace_back(text.substr(0, taken));
    return taken == text.size();
  }
  std::string foregroundTitle() override { return title; }

 private:
  bool isOpen(WindowHandle window) const {
    return std::ranges::any_of(windowsByClass, [&](const auto& entry) { return window != 0 && entry.second == window; });
  }

  int lookUps_ = 0;
};

}  // namespace kalvox::test
