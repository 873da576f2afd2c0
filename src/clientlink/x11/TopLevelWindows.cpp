#include "TopLevelWindows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

#include "XConnection.h"

namespace kalvox::x11 {
namespace {

std::vector<Window> childrenOf(Display* display, Window window) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return {};
  std::vector<Window> result(children, children + count);  // bottom to top
  if (children) XFree(children);
  return result;
}

bool classIs(Display* display, Window window, std::string_view className) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  const bool equal = (hint.res_name && className == hint.res_name) || (hint.res_class && className == hint.res_class);
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return equal;
}

// Frames hold their client one or two levels down.
Window managedWindowBelow(Display* display, Window window, Atom wmState, int depth) {
  if (depth == 0) return None;
  for (Window child : childrenOf(display, window)) {
    if (hasProperty(display, child, wmState)) return child;
    if (const Window found = managedWindowBelow(display, child, wmState, depth - 1)) return found;
  }
  return None;
}

bool isViewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// A window the window manager does not list: shown, or minimised while a window manager ran.
bool canComeToFront(Display* display, Window window) { return isViewable(display, window) || isIconic(display, window); }

}  // namespace

Window clientWindowOf(Display* display, Window topLevel) {
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  if (hasProperty(display, topLevel, wmState) || hasProperty(display, topLevel, XA_WM_CLASS)) return topLevel;
  const Window managed = managedWindowBelow(display, topLevel, wmState, 2);
  return managed != None ? managed : topLevel;
}

Window findClientByClass(Display* display, std::string_view className) {
  // A window manager lists the windows it manages, topmost last: one request instead of a walk
  // through its frames. Windows it does not list (hidden ones) are left to the walk.
  const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
  if (windowManagerSupports(display, stacking)) {
    const auto clients = readCardinals(display, DefaultRootWindow(display), stacking, XA_WINDOW);
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
      if (classIs(display, *it, className)) return *it;
    }
  }
  auto topLevels = childrenOf(display, DefaultRootWindow(display));
  for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it) {
    const Window client = clientWindowOf(display, *it);
    if (classIs(display, client, className)) return client;
  }
  return None;
}

std::vector<Window> clientWindowsTopmostFirst(Display* display, PropertyBatch& batch) {
  std::vector<Window> clients;
  const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
  const bool listed = windowManagerSupports(display, stacking);
  if (listed) {
    const auto managed = readCardinals(display, DefaultRootWindow(display), stacking, XA_WINDOW);
    clients.assign(managed.rbegin(), managed.rend());
  }
  const auto managedEnd = static_cast<std::ptrdiff_t>(clients.size());
  const auto topLevels = childrenOf(display, DefaultRootWindow(display));
  // What the window manager lists sits in its frames; what it does not list is a child of the
  // root itself, so the frames need no look inside: a child of the root counts when it carries
  // WM_CLASS (asked of all at once).
  std::optional<std::vector<PropertyValue>> classes;
  if (listed) {
    std::vector<PropertyRequest> requests;
    for (const Window topLevel : topLevels) requests.push_back({topLevel, XA_WM_CLASS});
    classes = batch.read(requests);
  }
  for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it) {
    const Window client = listed ? *it : clientWindowOf(display, *it);
    if (listed) {
      const auto index = static_cast<std::size_t>(topLevels.rend() - it - 1);
      const bool hasClass = classes ? (*classes)[index].type != None : hasProperty(display, client, XA_WM_CLASS);
      if (!hasClass) continue;
    }
    if (std::find(clients.begin(), clients.begin() + managedEnd, client) == clients.begin() + managedEnd &&
        canComeToFront(display, client)) {
      clients.push_back(client);
    }
  }
  return clients;
}

Window topLevelOf(Display* display, Window window) {
  const Window root = DefaultRootWindow(display);
  while (window != None) {
    const auto parent = parentOf(display, window);
    if (!parent) return None;
    if (*parent == root) return window;
    window = *parent;
  }
  return None;
}

bool isIconic(Display* display, Window window) {
  // WM_STATE: the state, then the icon window.
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const auto state = readCardinals(display, window, wmState, wmState);
  return !state.empty() && state[0] == IconicState && !isViewable(display, window);
}

bool windowManagerSupports(Display* display, Atom hint) {
  const Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  // A window manager that ended leaves its root properties behind; its check window is gone.
  const auto wmWindow = readCardinals(display, root, check, XA_WINDOW);
  if (wmWindow.empty()) return false;
  const auto confirmed = readCardinals(display, wmWindow[0], check, XA_WINDOW);
  if (confirmed.empty() || confirmed[0] != wmWindow[0]) return false;
  const auto supported =
      readCardinals(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM);
  return std::find(supported.begin(), supported.end(), hint) != supported.end();
}

}  // namespace kalvox::x11
