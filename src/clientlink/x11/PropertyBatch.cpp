#include "PropertyBatch.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace kalvox::x11 {

// 1 M 32-bit units: far more than any title, class or window list.
constexpr std::uint32_t kWholeProperty = 1u << 20;

struct PropertyBatch::Connection {
  xcb_connection_t* xcb = nullptr;
  ~Connection() {
    if (xcb) xcb_disconnect(xcb);
  }
};

PropertyBatch::PropertyBatch(Display* display) : display_(display) {}
PropertyBatch::~PropertyBatch() = default;

std::vector<unsigned long> PropertyValue::cardinals() const {
  std::vector<unsigned long> items;
  if (format != 32) return items;
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    std::uint32_t item = 0;
    std::memcpy(&item, bytes.data() + at, 4);
    items.push_back(item);
  }
  return items;
}

std::optional<std::vector<PropertyValue>> PropertyBatch::read(const std::vector<PropertyRequest>& requests) {
  if (failed_) return std::nullopt;
  if (!connection_) {
    auto connection = std::make_unique<Connection>();
    connection->xcb = xcb_connect(DisplayString(display_), nullptr);
    if (xcb_connection_has_error(connection->xcb)) {
      failed_ = true;
      return std::nullopt;
    }
    connection_ = std::move(connection);
  }
  xcb_connection_t* xcb = connection_->xcb;
  std::vector<xcb_get_property_cookie_t> cookies;
  cookies.reserve(requests.size());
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
    if (reply->type != XCB_ATOM_NONE) {
      values[i].type = reply->type;
      values[i].format = reply->format;
      values[i].bytes.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                             static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    }
    std::free(reply);
  }
  // Nothing is asked of this connection but every client gets the notices of keyboard map
  // changes; XCB keeps what it read of them until they are taken.
  while (xcb_generic_event_t* event = xcb_poll_for_queued_event(xcb)) std::free(event);
  if (xcb_connection_has_error(xcb)) {  // the server went away: Xlib will say so
    connection_.reset();
    failed_ = true;
    return std::nullopt;
  }
  return values;
}

}  // namespace kalvox::x11
