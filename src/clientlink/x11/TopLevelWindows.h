#pragma once
// Top-level client windows: finding one by its class, and the window manager's hints.

#include <X11/Xlib.h>

#include <string_view>
#include <vector>

#include "PropertyBatch.h"

namespace kalvox::x11 {

// The topmost top-level client window whose WM_CLASS has the name as either of its two strings,
// shown or not, or None. Under a window manager the client windows sit inside frames.
Window findClientByClass(Display* display, std::string_view className);

// The top-level client windows, topmost first: those the window manager lists in its stacking
// order, then the others (hidden ones, or all without a window manager) in the order of the
// root's children.
std::vector<Window> clientWindowsTopmostFirst(Display* display, PropertyBatch& batch);

// The client window of a child of the root: the window itself when it carries WM_CLASS or
// WM_STATE, else the one inside it that a window manager marked with WM_STATE, else itself.
Window clientWindowOf(Display* display, Window topLevel);

// The child of the root that holds the window (its frame under a window manager), or None.
Window topLevelOf(Display* display, Window window);

// Whether a window manager that follows the extended window manager hints runs and names the
// hint (an atom such as _NET_ACTIVE_WINDOW) among those it supports.
bool windowManagerSupports(Display* display, Atom hint);

}  // namespace kalvox::x11
