#pragma once
// The X server connection of the X11 layer, the scoped trap for X errors and the property reads
// the layer needs. Only the layer's own sources include this (it brings in Xlib's macros).

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace kalvox::x11 {

// Owns a Display and closes it at the end.
class Connection {
 public:
  // Connects to the named display, or to $DISPLAY for nullptr; throws std::runtime_error when
  // no X server answers.
  explicit Connection(const char* displayName);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* display() const { return display_; }

 private:
  Display* display_;
};

// While it lives, X errors are counted instead of ending the process: any window may be gone by
// the time a request reaches the server. Restores the previous handler afterwards.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the server to handle every request so far; true when one of them failed.
  bool failed();

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*);
  int errorsBefore_;
};

// The 32-bit items of a window property of the given type (a list of windows, atoms or
// numbers); empty when the window lacks the property or is gone.
std::vector<unsigned long> readCardinals(Display* display, Window window, Atom property, Atom type);

// A property's bytes when it has the given type (AnyPropertyType for any), or nothing.
std::optional<std::string> readBytes(Display* display, Window window, Atom property, Atom type);

// Drops the events queued on the connection, which reads none otherwise (every change of the
// keyboard map sends one to every client), letting Xlib take note of map changes first.
void discardQueuedEvents(Display* display);

bool hasProperty(Display* display, Window window, Atom property);

// The parent of a window, or nothing when it is the root or gone.
std::optional<Window> parentOf(Display* display, Window window);

}  // namespace kalvox::x11
