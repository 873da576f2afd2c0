#include "X11WindowSystem.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "Focus.h"
#include "ForegroundWatch.h"
#include "PingFence.h"
#include "ProcessProgram.h"
#include "PropertyBatch.h"
#include "SpareKeyBindings.h"
#include "TopLevelWindows.h"
#include "WindowDescription.h"
#include "WindowTitle.h"
#include "XConnection.h"
#include "XTestTypist.h"

namespace kalvox {
namespace {

// A window manager can take the focus away for a moment (while it re-grabs its keys after the
// keyboard map changed, for one); the focus that comes back within this time was never lost.
constexpr std::chrono::milliseconds kFocusGlitch{300};

bool focusHeldOrBack(Display* display, Window window) {
  if (x11::focusIsWithin(display, window)) return true;
  x11::FocusWait wait(display, window);
  return wait.until(x11::Clock::now() + kFocusGlitch);
}

bool inWaylandSession() {
  const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
  const char* sessionType = std::getenv("XDG_SESSION_TYPE");
  return (waylandDisplay && *waylandDisplay) || (sessionType && std::string_view(sessionType) == "wayland");
}

// A title ends at its first NUL, and only its first bytes are read.
std::string asReadByTheWatch(std::string title) {
  title.resize(std::min({title.find('\0'), title.size(), kTitleLimit}));
  return title;
}

bool windowRunsUnderWine(Display* display, Window window) {
  const auto pid = x11::readCardinals(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL);
  return !pid.empty() && x11::runsUnderWine(static_cast<long>(pid[0]));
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
        typist(connection.display(), bindings),
        batch(connection.display()) {}

  x11::Connection connection;
  X11Timing timing;
  bool wayland = inWaylandSession();
  x11::PingFence fence;
  x11::SpareKeyBindings bindings;
  x11::XTestTypist typist;
  // Reads the properties of many windows in one round trip: the watch asks every tick.
  x11::PropertyBatch batch;
  x11::LastFront lastFront;
  // The window last brought to the front, which the keys go to; None when it did not come.
  Window fronted = None;
  // A window the window manager refused to bring to the front during this send: it is not asked
  // again, since it would only refuse again, after the same wait.
  Window refused = None;
  // Windows the window manager refused and marked as demanding attention. While the mark stays
  // (it goes once the window has had the focus, given by the user, say), a new refusal would
  // change nothing to be seen and cost a whole wait: such a window is not asked again, in later
  // sends either.
  std::set<Window> marked;

  // Brings the window to the front unless it is there already or was refused; true when it
  // holds the focus.
  bool front(Window window) {
    Display* display = connection.display();
    if (x11::focusIsWithin(display, window)) return true;
    if (window == refused) return false;
    if (marked.contains(window)) {
      if (x11::demandsAttention(display, window)) return false;
      marked.erase(window);
    }
    switch (x11::bringToFrontAndWait(display, window, timing.focusTimeout)) {
      case x11::Fronting::Focused:
        return true;
      case x11::Fronting::Marked:
        marked.insert(window);
        break;
      case x11::Fronting::NotFocused:
        break;
    }
    refused = window;
    return false;
  }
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

Fronting X11WindowSystem::bringToFront(WindowHandle window) {
  state_->fronted = None;
  if (window == 0) return Fronting::NotFronted;
  Display* display = state_->connection.display();
  x11::ErrorTrap trap(display);
  const bool already = x11::focusIsWithin(display, window);
  if (!state_->front(window)) return Fronting::NotFronted;
  state_->fronted = window;
  return already ? Fronting::AlreadyInFront : Fronting::Fronted;
}

bool X11WindowSystem::tapKey(Key key, WindowHandle client) {
  Display* display = state_->connection.display();
  x11::ErrorTrap trap(display);
  // A key for whatever window is in front could close a dialog or send a line elsewhere.
  const Window window = state_->fronted;
  if (window == None || window != client) return false;
  return state_->typist.type(std::string(1, static_cast<char>(key)), [&] { return focusHeldOrBack(display, window); }) ==
         Typed::Whole;
}

Typed X11WindowSystem::typeIntoWindow(WindowHandle window, std::string_view text) {
  if (window == 0) return Typed::NoFocus;
  Display* display = state_->connection.display();
  x11::ErrorTrap trap(display);
  if (!state_->front(window)) return Typed::NoFocus;
  state_->fence.target(window);
  state_->bindings.forWine(windowRunsUnderWine(display, window));
  // A client that closes or loses the focus midway gets no more, and nobody gets the rest.
  return state_->typist.type(text, [&] { return focusHeldOrBack(display, window); });
}

bool X11WindowSystem::modifiersHeld() { return x11::modifiersHeld(state_->connection.display()); }

bool X11WindowSystem::inputRead(WindowHandle client) {
  if (client == 0) return false;
  x11::ErrorTrap trap(state_->connection.display());
  state_->fence.target(client);
  return state_->fence.confirm(x11::PingFence::Clock::now() + state_->timing.pingAnswerLimit);
}

void X11WindowSystem::beginSend() { state_->refused = None; }

std::string X11WindowSystem::foregroundTitle() {
  Display* display = state_->connection.display();
  x11::ErrorTrap trap(display);
  return asReadByTheWatch(x11::windowTitle(display, x11::foregroundWindow(display)));
}

std::vector<TopLevelWindow> X11WindowSystem::topLevelWindows() {
  Display* display = state_->connection.display();
  x11::ErrorTrap trap(display);
  x11::ProgramsByProcess programs;
  return x11::describeWindows(display, state_->batch, x11::clientWindowsTopmostFirst(display, state_->batch), programs);
}

TopLevelWindow X11WindowSystem::foregroundWindow() {
  TopLevelWindow described = x11::describeFrontWindow(state_->connection.display(), state_->batch, state_->lastFront);
  described.title = asReadByTheWatch(std::move(described.title));
  return described;
}

bool X11WindowSystem::waylandSession() const { return state_->wayland; }

}  // namespace kalvox
