// SPDX-License-Identifier: MIT
#include "toolkit/x11_desktop.h"

// Qt's headers go first: Xlib defines macros (Bool, Status) that break them.
#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>

// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <xcb/xcb.h>
// clang-format on

namespace orvi {

namespace {

QNativeInterface::QX11Application* X11() {
  if (!qGuiApp) return nullptr;
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

xcb_connection_t* Connection() {
  auto* x = X11();
  return x ? x->connection() : nullptr;
}

int cursorCount = 0;
bool cursorHidden = false;

}  // namespace

bool HasX11Display() { return Connection() != nullptr; }

bool CanReachX11Display() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const bool ok = c && xcb_connection_has_error(c) == 0;
  if (c) xcb_disconnect(c);
  return ok;
}

bool X11WindowExists(std::uint32_t window) {
  xcb_connection_t* c = Connection();
  if (!c || window == 0) return false;
  xcb_generic_error_t* error = nullptr;
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &error);
  std::free(error);
  const bool exists = reply != nullptr;
  std::free(reply);
  return exists;
}

std::optional<QSize> X11WindowSize(std::uint32_t window) {
  xcb_connection_t* c = Connection();
  if (!c || window == 0) return std::nullopt;
  xcb_generic_error_t* error = nullptr;
  xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), &error);
  std::free(error);
  if (!reply) return std::nullopt;
  const QSize size(reply->width, reply->height);
  std::free(reply);
  return size;
}

std::uint32_t X11RootWindow() {
  xcb_connection_t* c = Connection();
  if (!c) return 0;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  return screen ? screen->root : 0;
}

void WatchX11Window(std::uint32_t window) {
  xcb_connection_t* c = Connection();
  if (!c || window == 0 || window == X11RootWindow()) return;
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
}

X11WindowWatcher::X11WindowWatcher(std::uint32_t window, std::function<void(QSize)> onResized,
                                   std::function<void()> onDestroyed)
    : window_(window), onResized_(std::move(onResized)), onDestroyed_(std::move(onDestroyed)) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
  WatchX11Window(window);
}

X11WindowWatcher::~X11WindowWatcher() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool X11WindowWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || destroyed_) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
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
        destroyed_ = true;
        if (onDestroyed_) onDestroyed_();
      }
      break;
    }
    default:
      break;
  }
  return false;
}

void QuietX11Errors() { QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.xcb=false")); }

QImage GrabDesktop(const QRect& area) {
  if (!HasX11Display()) return {};
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  // Window 0 is the whole desktop; the rectangle is relative to the screen.
  const QRect local = area.translated(-screen->geometry().topLeft());
  const QPixmap shot = screen->grabWindow(0, local.x(), local.y(), local.width(), local.height());
  return shot.toImage();
}

void SuspendServerScreenSaver(bool suspend) {
  auto* x = X11();
  Display* display = x ? x->display() : nullptr;
  if (!display) return;
  int event = 0, error = 0;
  if (!XScreenSaverQueryExtension(display, &event, &error)) return;
  XScreenSaverSuspend(display, suspend ? True : False);
  XFlush(display);
}

int ShowCursor(bool show) {
  cursorCount += show ? 1 : -1;
  const bool hide = cursorCount < 0;
  if (hide && !cursorHidden && qGuiApp) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    cursorHidden = true;
  } else if (!hide && cursorHidden && qGuiApp) {
    QGuiApplication::restoreOverrideCursor();
    cursorHidden = false;
  }
  return cursorCount;
}

int CursorDisplayCount() { return cursorCount; }

}  // namespace orvi
