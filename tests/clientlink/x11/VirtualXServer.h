#pragma once
// An Xvfb of the test's own on a free display, with a US keyboard map, optionally managed by
// openbox; stopped again with everything the test started on it.

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace kalvox::test {

class VirtualXServer {
 public:
  explicit VirtualXServer(bool withWindowManager);
  ~VirtualXServer();
  VirtualXServer(const VirtualXServer&) = delete;
  VirtualXServer& operator=(const VirtualXServer&) = delete;

  const std::string& name() const { return name_; }  // ":N"
  // The environment entry that sends a program to this server.
  std::string environment() const { return "DISPLAY=" + name_; }
  // The test's own connection.
  Display* display() const { return display_; }
  bool hasWindowManager() const { return windowManager_ != nullptr; }

  // Runs a program against this server to its end; its exit status, or -1 after 20 s.
  int run(const std::vector<std::string>& command);

 private:
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> windowManager_;
  std::string name_;
  Display* display_ = nullptr;
};

}  // namespace kalvox::test
