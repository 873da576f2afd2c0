#include "FramePastWindowManager.h"

#include <cstdlib>
#include <memory>

namespace kalvox::ui {
namespace {

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> owned(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

// The child of the root that holds the window: the window manager's frame, or the window itself.
xcb_window_t topLevelOf(xcb_connection_t* connection, xcb_window_t window) {
  for (;;) {
    auto tree = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) return XCB_NONE;
    if (tree->parent == tree->root || tree->parent == XCB_NONE) return window;
    window = tree->parent;
  }
}

void setOverrideRedirect(xcb_connection_t* connection, xcb_window_t window, bool on) {
  const std::uint32_t value = on ? 1 : 0;
  xcb_change_window_attributes(connection, window, XCB_CW_OVERRIDE_REDIRECT, &value);
}

// ICCCM 4.1.5: after moving a frame, the window manager tells the client its window's place on
// the root in a synthetic ConfigureNotify.
void tellWhereItStands(xcb_connection_t* connection, xcb_window_t window) {
  auto geometry = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  if (!geometry) return;
  auto place = owned(xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr));
  if (!place) return;
  xcb_configure_notify_event_t event{};
  event.response_type = XCB_CONFIGURE_NOTIFY;
  event.event = window;
  event.window = window;
  event.above_sibling = XCB_NONE;
  event.x = static_cast<std::int16_t>(place->dst_x - geometry->border_width);
  event.y = static_cast<std::int16_t>(place->dst_y - geometry->border_width);
  event.width = geometry->width;
  event.height = geometry->height;
  event.border_width = geometry->border_width;
  xcb_send_event(connection, false, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&event));
}

}  // namespace

bool moveFramePastWindowManager(xcb_connection_t* connection, xcb_window_t window, QPoint position) {
  const xcb_window_t frame = topLevelOf(connection, window);
  if (frame == XCB_NONE) return false;
  // A move of a root child that is not override-redirect becomes a request to the window manager,
  // which watches the root's substructure. Marked override-redirect for the moment of the move,
  // the frame moves at once; the window manager keeps managing it.
  setOverrideRedirect(connection, frame, true);
  const std::int32_t corner[] = {position.x(), position.y()};
  xcb_configure_window(connection, frame, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
  setOverrideRedirect(connection, frame, false);
  tellWhereItStands(connection, window);
  auto geometry = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr));
  return geometry && geometry->x == position.x() && geometry->y == position.y();
}

}  // namespace kalvox::ui
