/*
 * Queues all property requests on a private XCB connection before collecting the first answer, and
 * keeps on that connection a table of windows listened to. Events that arrive with answers, or are
 * polled for, pass through one filter that sets a single changed flag, which heardOfChange reports
 * and clears. The connection is made on first use; once it fails or breaks it stays off, and read
 * and inputFocus return nothing while heardOfChange returns true.
 */
#include "PropertyBatch.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace kalvox::x11 {

// 1 M 32-bit units: far more than any title, class or window list.
constexpr std::uint32_t kWholeProperty = 1u << 20;

struct PropertyBatch::Connection {
  xcb_connection_t* xcb = nullptr;
  struct Listened {
    std::vector<Atom> properties;  // whose changes count
    bool focus = false;
    // Structure notices are selected for the window's end. X cannot select single properties, so
    // every property change arrives and note() filters by atom.
    std::uint32_t eventMask() const {
      std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
      if (focus) mask |= XCB_EVENT_MASK_FOCUS_CHANGE;
      return mask;
    }
  };
  std::map<Window, Listened> listened;
  bool changed = false;

  // XCB hands out a connection object even when connecting failed, and that too must be
  // disconnected to be freed.
  ~Connection() {
    if (xcb) xcb_disconnect(xcb);
  }

  // Replaces this connection's whole mask for the window, so callers pass the complete one; other
  // clients' masks stay as they are. No reply is awaited: a failure arrives later as an event of
  // type 0.
  void setEventMask(Window window, std::uint32_t mask) {
    xcb_change_window_attributes(xcb, static_cast<xcb_window_t>(window), XCB_CW_EVENT_MASK, &mask);
  }

  // Every client gets the notices of keyboard map changes besides those it listens to; they are
  // let go. A window listened to that ended, or that was gone when it was to be listened to (the
  // server's error names it), changed.
  void note(const xcb_generic_event_t* event) {
    // The top bit only marks events sent by another client with SendEvent.
    switch (event->response_type & 0x7f) {
      case 0:
        // Counts only while the window is still in the table, so an error for one already dropped
        // changes nothing.
        if (listened.erase(reinterpret_cast<const xcb_generic_error_t*>(event)->resource_id)) changed = true;
        break;
      case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const auto window = listened.find(notify->window);
        if (window != listened.end()) {
          const auto& properties = window->second.properties;
          if (std::find(properties.begin(), properties.end(), notify->atom) != properties.end()) changed = true;
        }
        break;
      }
      case XCB_FOCUS_IN:
      case XCB_FOCUS_OUT: {
        const auto window = listened.find(reinterpret_cast<const xcb_focus_in_event_t*>(event)->event);
        if (window != listened.end() && window->second.focus) changed = true;
        break;
      }
      case XCB_DESTROY_NOTIFY:
        if (listened.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window)) changed = true;
        break;
      default:
        break;
    }
  }

  // Takes only events XCB has already read, without touching the socket.
  void takeQueuedEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(xcb)) {
      note(event);
      std::free(event);
    }
  }
};

PropertyBatch::PropertyBatch(Display* display) : display_(display) {}
PropertyBatch::~PropertyBatch() = default;

std::vector<unsigned long> PropertyValue::cardinals() const {
  std::vector<unsigned long> items;
  if (format != 32) return items;
  // A trailing partial item is dropped: 10 bytes give two items. The copy avoids reading the
  // string's bytes at an unsuitable alignment.
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    std::uint32_t item = 0;
    std::memcpy(&item, bytes.data() + at, 4);
    items.push_back(item);
  }
  return items;
}

PropertyBatch::Connection* PropertyBatch::connection() {
  if (failed_) return nullptr;
  if (!connection_) {
    auto connection = std::make_unique<Connection>();
    connection->xcb = xcb_connect(DisplayString(display_), nullptr);
    if (xcb_connection_has_error(connection->xcb)) {
      failed_ = true;
      return nullptr;
    }
    connection_ = std::move(connection);
  }
  return connection_.get();
}

// Call only after connection() returned non-null. When this returns true the Connection is
// destroyed, so a pointer to it held by the caller must not be used again.
bool PropertyBatch::lostConnection() {
  if (!xcb_connection_has_error(connection_->xcb)) return false;
  // The server went away: Xlib will say so.
  connection_.reset();
  failed_ = true;
  return true;
}

std::optional<std::vector<PropertyValue>> PropertyBatch::read(const std::vector<PropertyRequest>& requests) {
  Connection* connection = this->connection();
  if (connection == nullptr) return std::nullopt;
  xcb_connection_t* xcb = connection->xcb;
  std::vector<xcb_get_property_cookie_t> cookies;
  cookies.reserve(requests.size());
  // These calls only queue requests; waiting begins with the first reply below, so the whole list
  // costs about one round trip.
  for (const auto& request : requests) {
    cookies.push_back(xcb_get_property(xcb, 0, static_cast<xcb_window_t>(request.window),
                                       static_cast<xcb_atom_t>(request.property), XCB_GET_PROPERTY_TYPE_ANY, 0,
                                       kWholeProperty));
  }
  std::vector<PropertyValue> values(requests.size());
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    xcb_generic_error_t* error = nullptr;  // a window gone meanwhile: the value stays empty
    xcb_get_property_reply_t* reply = xcb_get_property_reply(xcb, cookies[i], &error);
    std::free(error);
    if (reply == nullptr) continue;
    // A window that lacks the property still gets a successful reply, with type None.
    if (reply->type != XCB_ATOM_NONE) {
      values[i].type = reply->type;
      values[i].format = reply->format;
      values[i].bytes.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                             static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    }
    std::free(reply);
  }
  // XCB keeps the notices it read along with the answers until they are taken.
  connection->takeQueuedEvents();
  if (lostConnection()) return std::nullopt;
  return values;
}

std::optional<Window> PropertyBatch::inputFocus() {
  Connection* connection = this->connection();
  if (connection == nullptr) return std::nullopt;
  xcb_get_input_focus_reply_t* reply =
      xcb_get_input_focus_reply(connection->xcb, xcb_get_input_focus(connection->xcb), nullptr);
  // Must come before lostConnection(), which may destroy the connection.
  connection->takeQueuedEvents();
  if (lostConnection() || reply == nullptr) {
    std::free(reply);
    return std::nullopt;
  }
  const Window focus = reply->focus;
  std::free(reply);
  return focus;
}

void PropertyBatch::listen(Window window, const std::vector<Atom>& properties, bool focus) {
  Connection* connection = this->connection();
  if (connection == nullptr) return;
  auto [entry, added] = connection->listened.try_emplace(window);
  auto& listened = entry->second;
  // An entry's mask is never 0, so a new window always gets its request sent. Later calls send one
  // only when focus is added; further properties just extend the filter.
  const std::uint32_t maskBefore = added ? 0u : listened.eventMask();
  for (const Atom property : properties) {
    if (std::find(listened.properties.begin(), listened.properties.end(), property) == listened.properties.end()) {
      listened.properties.push_back(property);
    }
  }
  listened.focus = listened.focus || focus;
  if (listened.eventMask() != maskBefore) connection->setEventMask(window, listened.eventMask());
}

void PropertyBatch::listenOnlyTo(const std::vector<Window>& windows) {
  Connection* connection = this->connection();
  if (connection == nullptr) return;
  for (auto entry = connection->listened.begin(); entry != connection->listened.end();) {
    if (std::find(windows.begin(), windows.end(), entry->first) != windows.end()) {
      ++entry;
      continue;
    }
    // Notices already on their way for this window find no entry in note() and are ignored.
    connection->setEventMask(entry->first, XCB_EVENT_MASK_NO_EVENT);
    entry = connection->listened.erase(entry);
  }
}

bool PropertyBatch::heardOfChange() {
  Connection* connection = this->connection();
  if (connection == nullptr) return true;
  xcb_flush(connection->xcb);  // a listen not yet sent with a read
  // Unlike takeQueuedEvents(), this also reads what waits on the socket, still without blocking.
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection->xcb)) {
    connection->note(event);
    std::free(event);
  }
  if (lostConnection()) return true;
  // Also reports changes noted while read() or inputFocus() collected their answers.
  return std::exchange(connection->changed, false);
}

}  // namespace kalvox::x11
