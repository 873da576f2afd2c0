/*
 * Wraps the Xlib calls for opening the display, counting X errors, and reading window properties
 * and parents. An ErrorTrap installs countError, which raises one counter shared by all traps, and
 * compares that counter with its value when the trap began. Both value readers and hasProperty go
 * through withProperty, which fetches, checks the type, hands the data over and frees it. These
 * reads set no trap themselves, so a caller whose window may vanish needs one alive around them.
 */
#include "XConnection.h"

#include <X11/Xatom.h>

#include <stdexcept>

namespace kalvox::x11 {
namespace {

// Only ever rises. An error caught by an inner trap therefore also counts as a failure for a trap
// around it.
int trappedErrors = 0;

int countError(Display*, XErrorEvent*) {
  ++trappedErrors;
  return 0;
}

}  // namespace

Connection::Connection(const char* displayName) : display_(XOpenDisplay(displayName)) {
  // Throwing here leaves the object unconstructed, so the destructor never passes a null display
  // to XCloseDisplay.
  if (display_ == nullptr) {
    throw std::runtime_error(std::string("Keine Verbindung zum X-Server \"") + XDisplayName(displayName) +
                             "\".");
  }
}

Connection::~Connection() { XCloseDisplay(display_); }

ErrorTrap::ErrorTrap(Display* display)
    : display_(display), previous_(XSetErrorHandler(countError)), errorsBefore_(trappedErrors) {}

ErrorTrap::~ErrorTrap() {
  // Errors arrive later than the request that caused them. Syncing first delivers the outstanding
  // ones to countError, not to the previous handler.
  XSync(display_, False);
  XSetErrorHandler(previous_);
}

bool ErrorTrap::failed() {
  XSync(display_, False);
  return trappedErrors != errorsBefore_;
}

namespace {

// XGetWindowProperty for the whole property; calls use with the data when it has the type.
template <typename Use>
bool withProperty(Display* display, Window window, Atom property, Atom type, Use use) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  // 1 M 32-bit units: far more than any title, class or window list.
  const int status = XGetWindowProperty(display, window, property, 0, 1L << 20, False, type, &actualType,
                                        &format, &count, &remaining, &data);
  // A missing property and one of another type both return Success, so the reported type has to be
  // checked as well.
  if (status != Success || actualType == None || (type != AnyPropertyType && actualType != type)) {
    if (data) XFree(data);
    return false;
  }
  use(data, format, count);
  XFree(data);
  return true;
}

}  // namespace

std::vector<unsigned long> readCardinals(Display* display, Window window, Atom property, Atom type) {
  std::vector<unsigned long> items;
  withProperty(display, window, property, type, [&](unsigned char* data, int format, unsigned long count) {
    // Xlib hands 32-bit items over as longs, whatever the width of long.
    if (format != 32) return;
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  });
  return items;
}

std::optional<std::string> readBytes(Display* display, Window window, Atom property, Atom type) {
  std::optional<std::string> bytes;
  withProperty(display, window, property, type, [&](unsigned char* data, int format, unsigned long count) {
    // Taking count as the length keeps embedded NULs. A property that exists but is empty gives an
    // empty string, not nullopt.
    if (format == 8) bytes.emplace(reinterpret_cast<const char*>(data), count);
  });
  return bytes;
}

void discardQueuedEvents(Display* display) {
  // XNextEvent blocks on an empty queue, so it is called only while XPending reports an event.
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
  }
}

bool hasProperty(Display* display, Window window, Atom property) {
  return withProperty(display, window, property, AnyPropertyType, [](unsigned char*, int, unsigned long) {});
}

std::optional<Window> parentOf(Display* display, Window window) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return std::nullopt;
  if (children) XFree(children);
  if (parent == None || window == root) return std::nullopt;
  return parent;
}

}  // namespace kalvox::x11
