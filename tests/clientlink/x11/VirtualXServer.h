#pragma once
// An X server of the test's own, stopped again with everything the test started on it: an Xvfb
// on a free display, bare or managed by openbox, or the Xwayland of a headless Wayland session
// (GNOME's mutter, wlroots' sway or KDE Plasma's kwin, started through tools/wayland-session.sh).
// The keyboard map is the given layout ("us" unless told otherwise).

#include <X11/Xlib.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace kalvox::test {

enum class Session { Xvfb, XvfbOpenbox, Mutter, Sway, KWin };

// A short name for test names and reports ("Xvfb", "Openbox", "Mutter", "Sway", "KWin").
std::string sessionName(Session session);
inline void PrintTo(Session session, std::ostream* out) { *out << sessionName(session); }

class VirtualXServer {
 public:
  explicit VirtualXServer(bool withWindowManager)
      : VirtualXServer(withWindowManager ? Session::XvfbOpenbox : Session::Xvfb) {}
  explicit VirtualXServer(Session session, const std::string& layout = "us");
  ~VirtualXServer();
  VirtualXServer(const VirtualXServer&) = delete;
  VirtualXServer& operator=(const VirtualXServer&) = delete;

  const std::string& name() const { return name_; }  // ":N"
  // The environment entries that send a program to this server (DISPLAY, and XAUTHORITY where
  // the server asks for it; the test's own process has them set while the server lives).
  std::vector<std::string> environment() const;
  // The test's own connection.
  Display* display() const { return display_; }
  bool hasWindowManager() const { return session_ != Session::Xvfb; }
  Session session() const { return session_; }

  // Kills openbox as a crash would: its hints stay on the root window, its check window goes.
  void crashWindowManager();

  // Runs a program against this server to its end; its exit status, or -1 after 20 s.
  int run(const std::vector<std::string>& command);

 private:
  void startXvfb();
  void startOpenbox();
  void startWaylandSession(const std::string& layout);

  Session session_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> windowManager_;
  std::string name_;
  std::string authority_;
  std::string sessionFolder_;
  Display* display_ = nullptr;
};

}  // namespace kalvox::test
