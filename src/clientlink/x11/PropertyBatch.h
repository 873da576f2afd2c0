#pragma once
// Reads many window properties in one round trip to the X server. Xlib waits for the answer to
// each property read before it sends the next, so describing 60 windows took 180 round trips;
// this sends every request first over an XCB connection of its own beside the Xlib one (window
// ids and atoms are the server's, valid on both), then collects the answers. The same
// connection can listen to windows, so a caller that reads the same properties again and again
// need not ask while nothing changed.

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kalvox::x11 {

struct PropertyRequest {
  Window window;
  Atom property;
};

// A property as it was read; type None when the window lacks it or is gone.
struct PropertyValue {
  Atom type = None;
  int format = 0;
  std::string bytes;  // 32-bit items as four bytes each, in the machine's order

  bool has(Atom wanted, int wantedFormat) const { return type == wanted && format == wantedFormat; }
  // The 32-bit items (windows, atoms, numbers); empty when the format is another.
  std::vector<unsigned long> cardinals() const;
};

class PropertyBatch {
 public:
  // Connects to the server the display is connected to, when first asked.
  explicit PropertyBatch(Display* display);
  ~PropertyBatch();
  PropertyBatch(const PropertyBatch&) = delete;
  PropertyBatch& operator=(const PropertyBatch&) = delete;

  // The values in the order asked; nothing when the second connection could not be made (the
  // caller then reads through Xlib).
  std::optional<std::vector<PropertyValue>> read(const std::vector<PropertyRequest>& requests);
  // The window holding the keyboard focus (None or PointerRoot as the server says them), asked
  // after every listen so far; nothing when the connection cannot ask.
  std::optional<Window> inputFocus();

  // From now on, notes a change to one of these properties of the window and the window's end,
  // and with `focus` the keyboard focus leaving or reaching it or a window inside it. Adds to
  // what the window is listened to for already. The request goes out ahead of the next read's
  // (or focus look's), so no change after that passes unnoted.
  void listen(Window window, const std::vector<Atom>& properties, bool focus = false);
  // Stops listening to every window but these.
  void listenOnlyTo(const std::vector<Window>& windows);
  // Whether a window listened to changed or ended since the last call; also true when the
  // connection cannot tell (it could not be made or broke). Takes what the server sent
  // meanwhile without waiting for more.
  bool heardOfChange();

 private:
  struct Connection;
  // The connection, made when first needed; null when it cannot be.
  Connection* connection();
  // Whether the connection broke; then it is dropped, and nothing more is asked through it.
  bool lostConnection();

  Display* display_;
  std::unique_ptr<Connection> connection_;
  bool failed_ = false;
};

}  // namespace kalvox::x11
