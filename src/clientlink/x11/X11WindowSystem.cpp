#include "X11WindowSystem.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "Focus.h"
#include "ForegroundWatch.h"
#include "PingFence.h"
#include "SpareKeyBindings.h"
#include "TopLevelWindows.h"
#include "WindowTitle.h"
#include "XConnection.h"
#include "XTestTypist.h"

namespace kalvox {
namespace {

// A window manager can take the focus away for a moment (while it re-grabs its keys after the
// keyboard map changed, for one); the focus that comes back within this time was never lost.
constexpr std::chrono::milliseconds kFocusGlitch{300};

bool focusHeldOrBack(Display* display, Window window) {
  const auto deadline = std::chrono::steady_clock::now() + kFocusGlitch;
  while (!x11::focusIsWithin(display, window)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace

struct X11WindowSystem::State {
  State(const char* displayName, X11Timing timing)
      : connection(displayName),
        timing(timing),
        fence(connection.display()),
        bindings(connection.display(), timing.remapSettle,
                 timing.pingFence ? x11::SpareKeyBindings::Confirmation{&fence, timing.pingAnswerLimit}
                                  : x11::SpareKeyBindings::Confirmation{}),
        typist(connection.display(), bindings) {}

  x11::Connection connection;
  X11Timing timing;
  x11::PingFence fence;
  x11::SpareKeyBindings bindings;
  x11::XTestTypist typist;
};

X11WindowSystem::X11WindowSystem(const char* displayName, X11Timing timing)
    : state_(std::make_unique<State>(displayName, timing)) {}

X11WindowSystem::~X11WindowSystem() {
  x11::ErrorTrap trap(state_->connection.display());
  state_->bindings.restore(std::max(state_->timing.restoreSettle, state_->timing.remapSettle));
}

WindowHandle X11WindowSystem::findWindowByClass(std::string_view className) {
  Display* display = state_->connection.display();
  x11::ErrorTrap trap(display);
  return x11::findClientByClass(display, className);
}

void X11WindowSystem::bringToFront(WindowHandle window) {
  if (window == 0) return;
  Display* display = state_->connection.display();
  x11::ErrorTrap trap(display);
  x11::bringToFrontAndWait(display, window, state_->timing.focusTimeout);
}

void X11WindowSystem::tapKey(Key key) {
  Display* display = state_->connection.display();
  x11::ErrorTrap trap(display);
  state_->typist.type(std::string(1, static_cast<char>(key)), [] { return true; });  // for whichever window
}

bool X11WindowSystem::typeIntoWindow(WindowHandle window, std::string_view text) {
  if (window == 0) return false;
  Display* display = state_->connection.display();
  x11::ErrorTrap trap(display);
  if (!x11::focusIsWithin(display, window) &&
      !x11::bringToFrontAndWait(display, window, state_->timing.focusTimeout)) {
    return false;
  }
  state_->fence.target(window);
  // A client that closes or loses the focus midway gets no more, and nobody gets the rest.
  return state_->typist.type(text, [&] { return focusHeldOrBack(display, window); });
}

std::string X11WindowSystem::foregroundTitle() {
  Display* display = state_->connection.display();
  x11::ErrorTrap trap(display);
  std::string title = x11::windowTitle(display, x11::foregroundWindow(display));
  // A title ends at its first NUL, and only its first bytes are read.
  title.resize(std::min({title.find('\0'), title.size(), kTitleLimit}));
  return title;
}

}  // namespace kalvox
