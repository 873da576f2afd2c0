// The client's window in the states a player leaves it in, through the real X11 layer under Xvfb
// without and with a window manager: minimised, the line still arrives whole; withdrawn (its
// program keeps it hidden), it is no candidate and the line goes to the client that is shown.
// And whether a client confirms it has read its input.

#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptedDialogs.h"
#include "SendToUO.h"
#include "StandIn.h"
#include "TempDir.h"
#include "VirtualXServer.h"
#include "WaitFor.h"
#include "X11WindowSystem.h"

// After GoogleTest: Xlib defines macros such as None and Bool.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace kalvox::test {
namespace {

using namespace std::chrono_literals;

bool shown(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool listed(WindowSystem& windows, WindowHandle window) {
  const auto all = windows.topLevelWindows();
  return std::any_of(all.begin(), all.end(), [&](const TopLevelWindow& w) { return w.handle == window; });
}

class WindowStates : public testing::TestWithParam<Session> {
 protected:
  // Minimises the window as the player does: through the window manager, or, where none runs
  // (any more), as one leaves it: hidden, its state iconic.
  void minimise(Window window) {
    Display* display = server.display();
    if (server.hasWindowManager()) {
      XIconifyWindow(display, window, DefaultScreen(display));
    } else {
      const Atom wmState = XInternAtom(display, "WM_STATE", False);
      const long state[] = {IconicState, None};
      XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(state), 2);
      XUnmapWindow(display, window);
    }
    XSync(display, False);
  }

  VirtualXServer server{GetParam()};
  TempDir temp;
  X11WindowSystem windows{server.name().c_str()};
  ScriptedDialogs dialogs;
};

TEST_P(WindowStates, AMinimisedClientIsListedBroughtBackAndGetsTheLineWhole) {
  const StandIn client(server, temp.file("client.log"));
  const auto window = static_cast<Window>(windows.findWindowByClass("Ultima Online"));
  minimise(window);
  ASSERT_TRUE(waitFor([&] { return !shown(server.display(), window); }, 10s)) << "the window was not minimised";
  EXPECT_TRUE(listed(windows, window));
  EXPECT_EQ(SendToUO("Hallo Welt", windows, dialogs), SendOutcome::Sent);
  EXPECT_TRUE(shown(server.display(), window));
  EXPECT_TRUE(client.waitForReceived(sentLine("Hallo Welt").size(), 10s));
  EXPECT_EQ(client.received(), sentLine("Hallo Welt"));
}

// A window of the client's class that its program keeps hidden would win over the client that is
// shown, and then not come to the front: the line would be dropped.
TEST_P(WindowStates, AWithdrawnWindowIsNoCandidateAndTheShownClientGetsTheLine) {
  const StandIn hidden(server, temp.file("hidden.log"), {"--title", "versteckt"});
  const auto hiddenWindow = static_cast<Window>(windows.findWindowByClass("Ultima Online"));
  Display* display = server.display();
  XWithdrawWindow(display, hiddenWindow, DefaultScreen(display));
  XSync(display, False);
  ASSERT_TRUE(waitFor([&] { return !shown(display, hiddenWindow) && !listed(windows, hiddenWindow); }, 10s))
      << "the withdrawn window is still listed";
  const StandIn orion(server, temp.file("orion.log"), {"--class", "Ultima Online Orion", "--title", "Orion"});
  EXPECT_EQ(SendToUO("an Orion", windows, dialogs), SendOutcome::Sent);
  EXPECT_TRUE(orion.waitForReceived(sentLine("an Orion").size(), 10s));
  EXPECT_EQ(orion.received(), sentLine("an Orion"));
  EXPECT_EQ(hidden.received(), "");
}

TEST_P(WindowStates, AClientConfirmsItHasReadItsInputOnlyWhenItAnswersThePing) {
  const StandIn answering(server, temp.file("answering.log"));
  const WindowHandle answeringWindow = windows.findWindowByClass("Ultima Online");
  const StandIn older(server, temp.file("older.log"), {"--class", "Aelter", "--no-ping"});
  const StandIn hung(server, temp.file("hung.log"), {"--class", "Haengt", "--hang-after", "0"});
  EXPECT_TRUE(windows.inputRead(answeringWindow));
  EXPECT_FALSE(windows.inputRead(windows.findWindowByClass("Aelter")));
  EXPECT_FALSE(windows.inputRead(windows.findWindowByClass("Haengt")));
  EXPECT_FALSE(windows.inputRead(0));
}

INSTANTIATE_TEST_SUITE_P(, WindowStates, testing::Values(Session::Xvfb, Session::XvfbOpenbox),
                         [](const auto& info) {
                           return info.param == Session::Xvfb ? std::string("NoWindowManager")
                                                              : sessionName(info.param);
                         });

}  // namespace
}  // namespace kalvox::test
