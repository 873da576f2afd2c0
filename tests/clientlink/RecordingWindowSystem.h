#pragma once
// A window system that records every call as a line of text, with scripted windows and titles,
// and what each window received: a key reaches the client it is meant for only while that
// client is in front (no other window gets it), typed text goes to the window named.

#include <algorithm>
#include <chrono>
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
  // The windows listed, the one in front last first; then one window of each class named here.
  std::vector<TopLevelWindow> windows;
  std::map<std::string, WindowHandle, std::less<>> windowsByClass;
  // The window in front as the watch sees it: its title, and its handle, class and program when a
  // test names them.
  std::string title;
  TopLevelWindow foreground;
  bool wayland = false;
  std::vector<std::string> calls;
  // Called as each call is recorded, before it acts, so a test can change the scene between two
  // steps (the client closes, another program comes to the front).
  std::function<void(const std::string& call)> afterCall;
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
  // How many more times modifiersHeld says a modifier key is held.
  int modifierChecksHeld = 0;
  // Whether the client confirms it has read its input, and whether it is beyond reach.
  bool confirmsInput = true;
  bool elevated = false;
  // What a typing that stops short ends with.
  Typed shortTyping = Typed::Stopped;
  // The time the pauses added up to.
  std::chrono::milliseconds paused{0};

  int lookUps() const { return lookUps_; }

  WindowHandle findWindowByClass(std::string_view className) override {
    const auto found = windowsByClass.find(className);
    const WindowHandle window = found == windowsByClass.end() ? 0 : found->second;
    record("find " + std::string(className) + " -> " + std::to_string(window));
    ++lookUps_;
    return window;
  }
  std::vector<TopLevelWindow> topLevelWindows() override {
    std::vector<TopLevelWindow> listed = windows;
    for (const auto& [className, handle] : windowsByClass) listed.push_back({handle, className, "", "", ""});
    record("list " + std::to_string(listed.size()));
    ++lookUps_;
    return listed;
  }
  TopLevelWindow foregroundWindow() override {
    TopLevelWindow window = foreground;
    window.title = title;
    if (window.handle == 0 && !title.empty()) window.handle = 1;
    return window;
  }
  bool waylandSession() const override { return wayland; }
  Fronting bringToFront(WindowHandle window) override {
    record("front " + std::to_string(window));
    if (window == 0 || refusedFront.contains(window) || !isOpen(window)) return Fronting::NotFronted;
    const bool already = inFront == window;
    inFront = window;
    return already ? Fronting::AlreadyInFront : Fronting::Fronted;
  }
  bool tapKey(Key key, WindowHandle client) override {
    record(key == Key::Escape ? "key Escape" : "key Return");
    if (client == 0 || client != inFront || keysTaken == 0) return false;
    --keysTaken;
    received[client].push_back(key == Key::Escape ? "<Escape>" : "<Return>");
    return true;
  }
  Typed typeIntoWindow(WindowHandle window, std::string_view text) override {
    record("type " + std::to_string(window) + " \"" + std::string(text) + "\"");
    if (!isOpen(window)) return Typed::NoFocus;
    const std::size_t taken = std::min(text.size(), bytesTaken);
    bytesTaken -= taken;
    received[window].emplace_back(text.substr(0, taken));
    return taken == text.size() ? Typed::Whole : shortTyping;
  }
  bool modifiersHeld() override {
    if (modifierChecksHeld == 0) return false;
    --modifierChecksHeld;
    return true;
  }
  bool inputRead(WindowHandle client) override {
    record("read " + std::to_string(client));
    return confirmsInput;
  }
  bool beyondReach(WindowHandle) override { return elevated; }
  void pause(std::chrono::milliseconds duration) override {
    record("pause " + std::to_string(duration.count()));
    paused += duration;
  }
  std::string foregroundTitle() override { return title; }

 private:
  void record(std::string call) {
    calls.push_back(std::move(call));
    if (afterCall) afterCall(calls.back());
  }
  bool isOpen(WindowHandle window) const {
    return window != 0 &&
           (std::ranges::any_of(windowsByClass, [&](const auto& entry) { return entry.second == window; }) ||
            std::ranges::any_of(windows, [&](const TopLevelWindow& listed) { return listed.handle == window; }));
  }

  int lookUps_ = 0;
};

}  // namespace kalvox::test
