/*
 * Setters write public fields and getters read them back, so a test prepares the fields, calls the
 * logic and then looks at the same fields. Nothing happens by itself: the timer is only a flag,
 * and a tick comes when a test calls for it. Loading lines and choosing an index also keep the
 * selection valid, and opening the editor runs the test's own function.
 */
#pragma once
// The main window's controls as plain fields, so the logic runs without a window.

#include <functional>
#include <string>
#include <vector>

#include "MainWindowControls.h"

namespace kalvox::test {

class FakeMainWindow : public mainwindow::MainWindowControls {
 public:
  std::int32_t left_ = 100, top_ = 100, width_ = 285, height_ = 523;
  WindowState state_ = WindowState::Normal;
  mainwindow::ScreenLayout layout{{{0, 0, 1920, 1080}}, {0, 0, 1920, 1040}};
  std::string fileNameBar;
  LineList lines_;
  int selected = -1;
  View view_ = View::Speech;
  mainwindow::OutputMode mode = mainwindow::OutputMode::Normal;
  bool timerRunning = true;
  std::string sendProblem;
  std::function<void()> editor;     // what the modal editor does while it is open

  std::int32_t left() const override { return left_; }
  std::int32_t top() const override { return top_; }
  void setLeft(std::int32_t left) override { left_ = left; }
  void setTop(std::int32_t top) override { top_ = top; }
  WindowState state() const override { return state_; }
  std::int32_t width() const override { return width_; }
  std::int32_t height() const override { return height_; }
  void setWidth(std::int32_t width) override { width_ = width; }
  void setHeight(std::int32_t height) override { height_ = height; }
  mainwindow::ScreenLayout screens() const override { return layout; }
  void setFileNameBar(const std::string& text) override { fileNameBar = text; }
  void setLines(LineList lines) override {
    lines_ = std::move(lines);
    // A new list starts with nothing selected, so the logic has to select a line itself after
    // loading.
    selected = -1;
  }
  const LineList& lines() const override { return lines_; }
  int selectedIndex() const override { return selected; }
  void setSelectedIndex(int index) override {
    // With two lines, index 1 is kept while 2 and -5 become -1. The sign is tested before the
    // cast, which would turn -1 into a huge number.
    selected = index >= 0 && static_cast<std::size_t>(index) < lines_.size() ? index : -1;
  }
  View view() const override { return view_; }
  mainwindow::OutputMode outputMode() const override { return mode; }
  void setTimerRunning(bool running) override { timerRunning = running; }
  void showSendProblem(const std::string& brief) override { sendProblem = brief; }
  void showEditor() override {
    if (editor) editor();
  }

  std::vector<std::string> shownLines() const { return lines_.toStrings(); }
};

}  // namespace kalvox::test
