#pragma once
// A window system that records every call as a line of text, with scripted windows and titles.

#include <functional>
#include <map>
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

  WindowHandle findWindowByClass(std::string_view className) override {
    const auto found = windowsByClass.find(className);
    const WindowHandle window = found == windowsByClass.end() ? 0 : found->second;
    calls.push_back("find " + std::string(className) + " -> " + std::to_string(window));
    if (afterLookUp) afterLookUp(++lookUps_);
    return window;
  }
  void bringToFront(WindowHandle window) override { calls.push_back("front " + std::to_string(window)); }
  void tapKey(Key key) override { calls.push_back(key == Key::Escape ? "key Escape" : "key Return"); }
  void typeIntoWindow(WindowHandle window, std::string_view text) override {
    calls.push_back("type " + std::to_string(window) + " \"" + std::string(text) + "\"");
  }
  std::string foregroundTitle() override { return title; }

 private:
  int lookUps_ = 0;
};

}  // namespace kalvox::test
