// SPDX-License-Identifier: MIT
#include "toolkit/x11_windows.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "toolkit/x11_xcb.h"

namespace orvi {

// Answers questions about windows over the toolkit's own connection, and turns X events for a
// watched window into callbacks. Functions on that connection fetch it through ToolkitConnection
// at each call and give a negative or empty result when it is null; ReachX11Display opens and
// closes one of its own, so it needs no running toolkit. The window queries wait for the server's
// reply. X11WindowWatcher installs itself as an event filter before WatchX11Window selects the
// events, and its callbacks run inside nativeEventFilter.
bool HasX11Display() { return ToolkitConnection() != nullptr; }

bool X11BuffersShared() {
  xcb_connection_t* c = ToolkitConnection();
  if (!c || qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM") || !LocalSocket(c)) return false;
  // xcb keeps this reply in its own cache, so it must not be freed like the other replies.
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  return shm && shm->present;
}

bool InSharedMapping(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // "start-end perms offset dev inode [path]"
    std::istringstream fields(line);
    std::string range, perms, offset, device, path;
    unsigned long inode = 0;
    if (!(fields >> range >> perms >> offset >> device >> inode)) continue;
    const std::size_t dash = range.find('-');
    if (dash == std::string::npos) continue;
    const std::uintptr_t start = std::stoull(range.substr(0, dash), nullptr, 16);
    const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
    // The end is exclusive: with "7000-8000", 0x7fff is inside and 0x8000 belongs to a later
    // mapping.
    if (at < start || at >= end) continue;
    // The path is the rest of the line after the padding, since it may hold blanks itself, as in
    // "/memfd:x (deleted)".
    std::getline(fields >> std::ws, path);
    // The fourth letter is 's' for a shared mapping and 'p' for a private one, so a library mapped
    // "r--p" gives false although it has a path.
    return perms.size() == 4 && perms[3] == 's' && inode != 0 && !path.empty();
  }
  return false;
}

X11Reach ReachX11Display() {
  X11Reach reach;
  char* host = nullptr;
  int display = 0;
  const bool parsed = xcb_parse_display(nullptr, &host, &display, &reach.screenNumber) != 0;
  const XcbReply<char> ownedHost(parsed ? host : nullptr);
  int screen = 0;
  const XcbConnection c(xcb_connect(nullptr, &screen));
  const int error = c ? xcb_connection_has_error(c.get()) : XCB_CONN_ERROR;
  // The server answered, and refused only the screen.
  reach.server = error == 0 || error == XCB_CONN_CLOSED_INVALID_SCREEN;
  if (error == 0) {
    const xcb_setup_t* setup = xcb_get_setup(c.get());
    // The iterator's rem starts as the number of screens: with one screen, only number 0 passes.
    reach.screen = screen >= 0 && setup && screen < xcb_setup_roots_iterator(setup).rem;
  }
  return reach;
}

bool X11WindowExists(std::uint32_t window) {
  xcb_connection_t* c = ToolkitConnection();
  if (!c || window == 0) return false;
  xcb_generic_error_t* error = nullptr;
  const XcbReply<xcb_get_window_attributes_reply_t> reply(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &error));
  // A window that is gone brings an error in place of a reply; xcb allocates it, and this owner
  // frees it.
  const XcbReply<xcb_generic_error_t> ownedError(error);
  return reply != nullptr;
}

std::optional<QSize> X11WindowSize(std::uint32_t window) {
  xcb_connection_t* c = ToolkitConnection();
  if (!c || window == 0) return std::nullopt;
  xcb_generic_error_t* error = nullptr;
  const XcbReply<xcb_get_geometry_reply_t> reply(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, window), &error));
  const XcbReply<xcb_generic_error_t> ownedError(error);
  if (!reply) return std::nullopt;
  return QSize(reply->width, reply->height);
}

std::uint32_t X11RootWindow() {
  xcb_connection_t* c = ToolkitConnection();
  if (!c) return 0;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  return screen ? screen->root : 0;
}

void WatchX11Window(std::uint32_t window) {
  xcb_connection_t* c = ToolkitConnection();
  if (!c || window == 0 || window == X11RootWindow()) return;
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
  // No reply is awaited here, so without the flush the request could stay in xcb's buffer and
  // events be missed.
  xcb_flush(c);
}

X11WindowWatcher::X11WindowWatcher(std::uint32_t window, std::function<void(QSize)> onResized,
                                   std::function<void()> onDestroyed)
    : window_(window), onResized_(std::move(onResized)), onDestroyed_(std::move(onDestroyed)) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
  WatchX11Window(window);
}

X11WindowWatcher::~X11WindowWatcher() {
  // The application may already be gone when the watcher dies, and then there is nothing to remove
  // it from.
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool X11WindowWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || destroyed_) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks events sent by another client: 0x96 & 0x7f gives 0x16, a configure event
  // like any other.
  switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
      if (e->window == window_ && e->event == window_ && onResized_) {
        onResized_(QSize(e->width, e->height));
      }
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
      if (e->window == window_ || (alsoWatched_ && e->window == alsoWatched_)) {
        // Set before the callback, so that when both watched windows die the second event is
        // dropped at the top and onDestroyed_ runs once.
        destroyed_ = true;
        if (onDestroyed_) onDestroyed_();
      }
      break;
    }
    default:
      break;
  }
  // False lets the event travel on to the toolkit and other filters, even when it was used here.
  return false;
}

void QuietX11Errors() { QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.xcb=false")); }

}  // namespace orvi
