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

// The top-level client windows a player could bring to the front, topmost first: those the window
// manager lists in its stacking order, then the others (all without a window manager) in the
// order of the root's children, of which only those shown or minimised. A withdrawn window (one
// its program keeps hidden, or has not shown yet) is left out: it would not come to the front.
std::vector<Window> clientWindowsTopmostFirst(Display* display, PropertyBatch& batch);

// The client window of a child of the root: the window itself when it carries WM_CLASS or
// WM_STATE, else the one inside it that a window manager marked with WM_STATE, else itself.
Window clientWindowOf(Display* display, Window topLevel);

// The child of the root that holds the window (its frame under a window manager), or None.
Window topLevelOf(Display* display, Window window);

// Whether the window is minimised: hidden, its WM_STATE IconicState. Such a window comes back
// when mapped (or, under most window managers, when asked to be the active window).
bool isIconic(Display* display, Window window);

// Whether a window manager that follows the extended window manager hints runs and names the
// hint (an atom such as _NET_ACTIVE_WINDOW) among those it supports.
bool windowManagerSupports(Display* display, Atom hint);

}  // namespace kalvox::x11
