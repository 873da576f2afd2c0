// The foreground watch against real windows under Xvfb, without and with a window manager: the
// title comes from the X11 layer, the main window stand-in is a plain Xlib window, and where it
// stands is asked of the X server.

#include <gtest/gtest.h>

#include "ForegroundWatch.h"
#include "VirtualXServer.h"
#include "WaitFor.h"
#include "Win1252.h"
#include "X11WindowPlacement.h"
#include "X11WindowSystem.h"

// After GoogleTest: Xlib defines macros such as None and Bool.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace kalvox::test {
namespace {

using namespace std::chrono_literals;

enum class TitleKind { Utf8, Latin1Only };

// A shown top-level window of the test's own.
class TestWindow {
 public:
  TestWindow(VirtualXServer& server, const std::string& title, TitleKind kind = TitleKind::Utf8)
      : display_(server.display()) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 100, 100, 240, 160, 0, 0, 0);
    if (kind == TitleKind::Utf8) {
      setTitle(title);
    } else {
      XStoreName(display_, window_, title.c_str());  // WM_NAME as Latin-1 STRING
    }
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display_, window_, &hints);
    XMapWindow(display_, window_);
    XSync(display_, False);
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    const bool shown = waitFor(
        [&] {
          XWindowAttributes attributes{};
          XGetWindowAttributes(display_, window_, &attributes);
          if (attributes.map_state != IsViewable) return false;
          if (!server.hasWindowManager()) return true;
          Atom type = None;
          int format = 0;
          unsigned long count = 0, remaining = 0;
          unsigned char* data = nullptr;
          XGetWindowProperty(display_, window_, wmState, 0, 2, False, AnyPropertyType, &type, &format, &count,
                             &remaining, &data);
          if (data) XFree(data);
          return type != None;
        },
        10s);
    if (!shown) throw std::runtime_error("test window not shown: " + title);
  }
  ~TestWindow() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  WindowHandle id() const { return window_; }

  void setTitle(const std::string& title) {
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XSync(display_, False);
  }
  void setClass(std::string name) {
    XClassHint hint{name.data(), name.data()};
    XSetClassHint(display_, window_, &hint);
    XSync(display_, False);
  }

 private:
  Display* display_;
  Window window_;
};

// The main window as the watch sees it, with its position read from and set through the server.
class ServerWatchedWindow : public WatchedWindow {
 public:
  ServerWatchedWindow(X11WindowPlacement& placement, WindowHandle window) : placement_(placement), window_(window) {}

  std::int32_t left() const override { return position().left; }
  std::int32_t top() const override { return position().top; }
  void setLeft(std::int32_t left) override {
    auto target = position();
    target.left = left;
    EXPECT_TRUE(placement_.moveOuterTo(window_, target));
  }
  void setTop(std::int32_t top) override {
    auto target = position();
    target.top = top;
    EXPECT_TRUE(placement_.moveOuterTo(window_, target));
  }
  WindowState state() const override { return WindowState::Normal; }

  ScreenPosition position() const { return placement_.outerPosition(window_).value_or(ScreenPosition{}); }

 private:
  X11WindowPlacement& placement_;
  WindowHandle window_;
};

class WatchEndToEnd : public testing::TestWithParam<Session> {
 protected:
  VirtualXServer server{GetParam()};
  X11WindowSystem windows{server.name().c_str()};
  X11WindowPlacement placement{server.name().c_str()};

  // Brings the window to the front and waits until the layer names it as the foreground window
  // (a window manager publishes its choice a moment after the focus moves).
  void putInFront(const TestWindow& window, const std::string& title) {
    windows.bringToFront(window.id());
    ASSERT_TRUE(waitFor([&] { return windows.foregroundTitle() == title; }, 5s))
        << "in front: \"" << windows.foregroundTitle() << "\", wanted \"" << title << "\"";
  }
};

TEST_P(WatchEndToEnd, ParksWhileNoWatchedTitleIsInFrontAndComesBackToItsPlace) {
  TestWindow mainWindow(server, "Kalvox 5.2");
  TestWindow editor(server, "Texteditor - Notizen.txt");
  TestWindow game(server, "Ultima Online - Held");
  ServerWatchedWindow watched(placement, mainWindow.id());
  const ScreenPosition home = watched.position();
  HauptformularState state;  // as after start-up: its place saved, OnScreen 0
  state.SavedLeft = home.left, state.SavedTop = home.top;
  const ScreenPosition parked{kParkedPosition, kParkedPosition};

  putInFront(mainWindow, "Kalvox 5.2");
  watchTick(windows.foregroundTitle(), watched, state);
  EXPECT_EQ(state.OnScreen, 1);
  EXPECT_EQ(watched.position(), home);

  putInFront(editor, "Texteditor - Notizen.txt");
  watchTick(windows.foregroundTitle(), watched, state);
  EXPECT_EQ(state.OnScreen, 0);
  EXPECT_EQ(watched.position(), parked);

  putInFront(game, "Ultima Online - Held");
  watchTick(windows.foregroundTitle(), watched, state);
  EXPECT_EQ(watched.position(), home);

  putInFront(editor, "Texteditor - Notizen.txt");
  watchTick(windows.foregroundTitle(), watched, state);
  EXPECT_EQ(watched.position(), parked);
  watchTick(windows.foregroundTitle(), watched, state);  // stays parked, saved place kept
  EXPECT_EQ(watched.position(), parked);

  // The user switches to the parked window itself: its title holds "Kalvox".
  putInFront(mainWindow, "Kalvox 5.2");
  watchTick(windows.foregroundTitle(), watched, state);
  EXPECT_EQ(watched.position(), home);
  EXPECT_EQ(state.OnScreen, 1);
}

TEST_P(WatchEndToEnd, TheForegroundTitleIsReadAsWindows1252AndCutAfter254Bytes) {
  const std::string tail(300, 'x');
  TestWindow utf8Title(server, "Grüße ☃ " + tail);
  TestWindow latin1Title(server, "K\xE4se", TitleKind::Latin1Only);
  putInFront(utf8Title, (cp1252("Grüße ? ") + tail).substr(0, 254));
  putInFront(latin1Title, "K\xE4se");
}

// The layer asks the server nothing while nothing changed, so every change that matters must
// reach it: a new title or class of the window in front, another window in front, that one
// gone, and the window manager ending without a word.
TEST_P(WatchEndToEnd, TheWindowInFrontIsFollowedThroughEveryChange) {
  // The game is mapped last: a window manager fronts a new window, on a busy machine a while
  // after it took the window on, and the test must not see the game lose the front to that.
  TestWindow editor(server, "Texteditor");
  TestWindow game(server, "ClassicUO - 1.1.0.20");
  TopLevelWindow front;
  auto follows = [&](auto condition) {
    return waitFor([&] { return condition(front = windows.foregroundWindow()); }, 5s);
  };
  auto named = [&] { return "in front: " + std::to_string(front.handle) + " \"" + front.title + "\" " + front.className; };
  putInFront(game, "ClassicUO - 1.1.0.20");
  ASSERT_TRUE(follows([&](const TopLevelWindow& front) { return front.handle == game.id(); })) << named();

  game.setTitle("Held - ClassicUO - 1.1.0.20");
  EXPECT_TRUE(follows([](const TopLevelWindow& front) { return front.title == "Held - ClassicUO - 1.1.0.20"; }))
      << named();
  game.setClass("ClassicUO.bin.x86_64");
  EXPECT_TRUE(follows([](const TopLevelWindow& front) { return front.className == "ClassicUO.bin.x86_64"; }))
      << named();

  WindowHandle gone = 0;
  {
    TestWindow dialog(server, "Zwischendurch");
    gone = dialog.id();
    putInFront(dialog, "Zwischendurch");
    EXPECT_TRUE(follows([&](const TopLevelWindow& front) { return front.handle == gone; })) << named();
    dialog.setTitle("Zwischendurch (2)");
    EXPECT_TRUE(follows([](const TopLevelWindow& front) { return front.title == "Zwischendurch (2)"; })) << named();
  }
  EXPECT_TRUE(follows([&](const TopLevelWindow& front) { return front.handle != gone; })) << named();

  putInFront(game, "Held - ClassicUO - 1.1.0.20");
  ASSERT_TRUE(follows([&](const TopLevelWindow& front) { return front.handle == game.id(); })) << named();
  Display* display = server.display();
  auto focusOn = [&](Window window) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
  };
  if (!server.hasWindowManager()) {
    // The focus alone says which window is in front: moved to nowhere, into a window inside the
    // game, from there to another program, and given back.
    focusOn(PointerRoot);
    EXPECT_TRUE(follows([](const TopLevelWindow& front) { return front.handle == 0; })) << named();
    const Window inside = XCreateSimpleWindow(display, game.id(), 0, 0, 20, 20, 0, 0, 0);
    XMapWindow(display, inside);
    focusOn(inside);
    EXPECT_TRUE(follows([&](const TopLevelWindow& front) { return front.handle == game.id(); })) << named();
    focusOn(editor.id());
    EXPECT_TRUE(follows([&](const TopLevelWindow& front) { return front.handle == editor.id(); })) << named();
    focusOn(None);
    EXPECT_TRUE(follows([](const TopLevelWindow& front) { return front.handle == 0; })) << named();
    focusOn(game.id());
    EXPECT_TRUE(follows([&](const TopLevelWindow& front) { return front.handle == game.id(); })) << named();
    return;
  }
  // The window manager's hints stay on the root and name the game; only the focus is left.
  server.crashWindowManager();
  focusOn(editor.id());
  EXPECT_TRUE(follows([&](const TopLevelWindow& front) { return front.handle == editor.id(); })) << named();
}

INSTANTIATE_TEST_SUITE_P(, WatchEndToEnd, testing::Values(Session::Xvfb, Session::XvfbOpenbox),
                         [](const auto& info) {
                           return info.param == Session::Xvfb ? "NoWindowManager" : sessionName(info.param);
                         });

}  // namespace
}  // namespace kalvox::test
