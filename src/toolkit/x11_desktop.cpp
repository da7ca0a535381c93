// SPDX-License-Identifier: MIT
#include "toolkit/x11_desktop.h"

// Qt's headers go first: Xlib defines macros (Bool, Status) that break them.
#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSysInfo>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <xcb/shm.h>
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

namespace {

bool LocalSocket(xcb_connection_t* c) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  return getsockname(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&address), &length) ==
             0 &&
         address.ss_family == AF_UNIX;
}

}  // namespace

bool X11BuffersShared() {
  xcb_connection_t* c = Connection();
  if (!c || qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM") || !LocalSocket(c)) return false;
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
    if (at < start || at >= end) continue;
    std::getline(fields >> std::ws, path);
    return perms.size() == 4 && perms[3] == 's' && inode != 0 && !path.empty();
  }
  return false;
}

X11Reach ReachX11Display() {
  X11Reach reach;
  char* host = nullptr;
  int display = 0;
  if (xcb_parse_display(nullptr, &host, &display, &reach.screenNumber) != 0) std::free(host);
  int screen = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen);
  const int error = c ? xcb_connection_has_error(c) : XCB_CONN_ERROR;
  // The server answered, and refused only the screen.
  reach.server = error == 0 || error == XCB_CONN_CLOSED_INVALID_SCREEN;
  if (error == 0) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    reach.screen = screen >= 0 && setup && screen < xcb_setup_roots_iterator(setup).rem;
  }
  if (c) xcb_disconnect(c);
  return reach;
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

namespace {

// A picture of the root window asked for and not yet taken: into memory shared
// with the server where it can, else in the reply.
struct RootRequest {
  xcb_connection_t* connection = nullptr;  // of its own, ended once taken
  QSize size;
  xcb_get_image_cookie_t cookie{};
  xcb_shm_get_image_cookie_t shmCookie{};
  xcb_shm_seg_t segment = 0;
  void* shared = nullptr;
};

RootRequest prefetched;

// Whether the screen's pixels arrive as 32-bit words of 8-bit red, green and blue
// in this machine's byte order: the toolkit's RGB32, read without conversion.
bool RootIsRgb32(const xcb_setup_t* setup, const xcb_screen_t* screen) {
  const auto hostOrder = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST
                                                                       : XCB_IMAGE_ORDER_MSB_FIRST;
  if (setup->image_byte_order != hostOrder) return false;
  bool thirtyTwoBits = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    if (f.data->depth == screen->root_depth) thirtyTwoBits = f.data->bits_per_pixel == 32;
  }
  if (!thirtyTwoBits) return false;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->visual_id != screen->root_visual) continue;
      return (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
              v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) &&
             v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
             v.data->blue_mask == 0xff;
    }
  }
  return false;
}

const xcb_screen_t* ScreenNumber(const xcb_setup_t* setup, int number) {
  auto it = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < number && it.rem; ++i) xcb_screen_next(&it);
  return it.rem ? it.data : nullptr;
}

std::size_t ByteSize(QSize size) {
  return static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4;
}

// Whether the server takes shared memory as a file descriptor (MIT-SHM 1.2), which
// passes over a local socket only.
bool TakesSharedFiles(xcb_connection_t* c) {
  if (!LocalSocket(c)) return false;
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  if (!shm || !shm->present) return false;
  xcb_shm_query_version_reply_t* version =
      xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
  const bool passesFiles =
      version &&
      (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2));
  std::free(version);
  return passesFiles;
}

// Memory for the picture that the server writes into as it answers, so that
// the pixels need not cross the socket; null where the server cannot share it.
void* ShareMemory(xcb_connection_t* c, std::size_t bytes, xcb_shm_seg_t& segment) {
  if (!TakesSharedFiles(c)) return nullptr;
  const int fd = memfd_create("orvi-desktop", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  void* memory = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
    memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (memory == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  segment = xcb_generate_id(c);
  // The connection sends the descriptor along and closes it.
  xcb_shm_attach_fd(c, segment, fd, 0);
  return memory;
}

// Asks for the whole root window's picture; a request with no connection where
// its pixels would need converting.
RootRequest RequestRoot(xcb_connection_t* c, int screenNumber) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const xcb_screen_t* screen = setup ? ScreenNumber(setup, screenNumber) : nullptr;
  if (!screen || !RootIsRgb32(setup, screen)) return {};
  RootRequest request;
  request.connection = c;
  request.size = QSize(screen->width_in_pixels, screen->height_in_pixels);
  const std::uint16_t w = screen->width_in_pixels, h = screen->height_in_pixels;
  request.shared = ShareMemory(c, ByteSize(request.size), request.segment);
  if (request.shared) {
    request.shmCookie = xcb_shm_get_image(c, screen->root, 0, 0, w, h, ~0u,
                                          XCB_IMAGE_FORMAT_Z_PIXMAP, request.segment, 0);
  } else {
    request.cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, w, h, ~0u);
  }
  xcb_flush(c);
  return request;
}

// The picture's words as the toolkit's RGB32: the server leaves the byte above
// the colour undefined, and the picture is opaque.
void MakeOpaque(QImage& image) {
  auto* pixel = reinterpret_cast<std::uint32_t*>(image.bits());
  const qsizetype n = image.sizeInBytes() / 4;
  for (qsizetype i = 0; i < n; ++i) pixel[i] |= 0xff000000u;
}

struct SharedPicture {
  void* memory;
  std::size_t bytes;
};

// The requested picture; null where the server refused it.
QImage TakeRoot(RootRequest& request) {
  if (!request.connection) return {};
  const RootRequest r = request;
  request = {};
  const std::size_t bytes = ByteSize(r.size);
  QImage image;
  xcb_generic_error_t* error = nullptr;
  if (r.shared) {
    xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(r.connection, r.shmCookie, &error);
    if (reply && error == nullptr && reply->size >= bytes) {
      // The mapping becomes the image's pixels, unmapped with it.
      image = QImage(
          static_cast<uchar*>(r.shared), r.size.width(), r.size.height(), r.size.width() * 4,
          QImage::Format_RGB32,
          [](void* info) {
            auto* picture = static_cast<SharedPicture*>(info);
            munmap(picture->memory, picture->bytes);
            delete picture;
          },
          new SharedPicture{r.shared, bytes});
    } else {
      munmap(r.shared, bytes);
    }
    std::free(reply);
    xcb_shm_detach(r.connection, r.segment);
    xcb_flush(r.connection);
  } else {
    xcb_get_image_reply_t* reply = xcb_get_image_reply(r.connection, r.cookie, &error);
    if (reply && xcb_get_image_data_length(reply) >= static_cast<int>(bytes)) {
      // The reply's pixels become the image's, freed with it.
      image = QImage(
          xcb_get_image_data(reply), r.size.width(), r.size.height(), r.size.width() * 4,
          QImage::Format_RGB32, [](void* p) { std::free(p); }, reply);
    } else {
      std::free(reply);
    }
  }
  std::free(error);
  xcb_disconnect(r.connection);
  if (!image.isNull()) MakeOpaque(image);
  return image;
}

// The rectangle of the root's picture, black where it lies beyond the root.
QImage Cut(QImage root, const QRect& area) {
  if (area == root.rect()) return root;
  QImage part(area.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  part.fill(Qt::black);
  const QRect inside = area.intersected(root.rect());
  if (!inside.isEmpty()) {
    QPainter p(&part);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(inside.topLeft() - area.topLeft(), root, inside);
  }
  return part;
}

// Where a screen is scaled, the toolkit maps its pixels to the desktop's.
bool AnyScreenScaled() {
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->devicePixelRatio() != 1.0) return true;
  }
  return false;
}

}  // namespace

bool X11SharesPictures() {
  // Whether the window's screen lays out its pixels as the picture does is asked
  // for each window (X11SharedPicture::Fits).
  static const bool shares = X11BuffersShared() && TakesSharedFiles(Connection());
  return shares;
}

X11SharedPicture::X11SharedPicture(xcb_connection_t* connection, std::uint32_t segment,
                                   void* memory, QSize size)
    : connection_(connection),
      segment_(segment),
      memory_(memory),
      image_(static_cast<uchar*>(memory), size.width(), size.height(), size.width() * 4,
             QImage::Format_RGB32) {}

X11SharedPicture::~X11SharedPicture() {
  xcb_shm_detach(connection_, segment_);
  if (gc_) xcb_free_gc(connection_, gc_);
  xcb_disconnect(connection_);
  const std::size_t bytes = ByteSize(image_.size());
  image_ = QImage();
  munmap(memory_, bytes);
}

std::unique_ptr<X11SharedPicture> X11SharedPicture::Make(QSize size) {
  if (size.isEmpty() || !X11SharesPictures()) return nullptr;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (!c || xcb_connection_has_error(c) != 0) {
    if (c) xcb_disconnect(c);
    return nullptr;
  }
  xcb_shm_seg_t segment = 0;
  void* memory = ShareMemory(c, ByteSize(size), segment);
  bool refused = memory == nullptr;
  if (memory) {
    // A server that could not take the memory (through a proxy that passes no
    // descriptors, say) would show none of it. After one round trip its error for
    // the attachment has arrived, if there is one.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(c)) {
      refused = refused || event->response_type == 0;
      std::free(event);
    }
    refused = refused || xcb_connection_has_error(c) != 0;
  }
  if (refused) {
    if (memory) munmap(memory, ByteSize(size));
    xcb_disconnect(c);
    return nullptr;
  }
  return std::unique_ptr<X11SharedPicture>(new X11SharedPicture(c, segment, memory, size));
}

std::unique_ptr<X11SharedPicture> X11SharedPicture::TakePrefetchedDesktop(const QRect& area) {
  RootRequest& r = prefetched;
  if (!r.connection || !r.shared || area != QRect(QPoint(0, 0), r.size) || AnyScreenScaled()) {
    return nullptr;
  }
  const std::size_t bytes = ByteSize(r.size);
  xcb_generic_error_t* error = nullptr;
  xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(r.connection, r.shmCookie, &error);
  const bool answered = reply && error == nullptr && reply->size >= bytes;
  std::free(reply);
  std::free(error);
  if (!answered) {
    // Refused: the connection and its memory are of no further use.
    munmap(r.shared, bytes);
    xcb_disconnect(r.connection);
    prefetched = {};
    return nullptr;
  }
  // The connection that the desktop came through shows it from now on.
  std::unique_ptr<X11SharedPicture> picture(
      new X11SharedPicture(r.connection, r.segment, r.shared, r.size));
  prefetched = {};
  MakeOpaque(picture->image_);
  return picture;
}

bool X11SharedPicture::Fits(std::uint32_t window) {
  if (window != 0 && window == fittingWindow_) return true;
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  const xcb_screen_t* screen = nullptr;
  for (auto it = xcb_setup_roots_iterator(setup); geometry && it.rem; xcb_screen_next(&it)) {
    if (it.data->root == geometry->root) screen = it.data;
  }
  // The window's own screen, its depth, and pixels laid out as the picture's.
  const bool fits = screen && geometry->depth == screen->root_depth && RootIsRgb32(setup, screen);
  if (fits) {
    if (gc_ && root_ != screen->root) {
      xcb_free_gc(connection_, gc_);
      gc_ = 0;
    }
    root_ = screen->root;
    depth_ = screen->root_depth;
    fittingWindow_ = window;
  }
  std::free(geometry);
  return fits;
}

void X11SharedPicture::Show(std::uint32_t window, std::span<const QRect> parts) {
  if (window == 0 || window != fittingWindow_ || xcb_connection_has_error(connection_) != 0) {
    return;
  }
  if (!gc_) {
    // Made on the window's root, so that it serves any window of the screen's depth.
    gc_ = xcb_generate_id(connection_);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, root_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  }
  const QRect whole = image_.rect();
  for (const QRect& part : parts) {
    const QRect r = part.intersected(whole);
    if (r.isEmpty()) continue;
    xcb_shm_put_image(connection_, window, gc_, static_cast<std::uint16_t>(whole.width()),
                      static_cast<std::uint16_t>(whole.height()), static_cast<std::uint16_t>(r.x()),
                      static_cast<std::uint16_t>(r.y()), static_cast<std::uint16_t>(r.width()),
                      static_cast<std::uint16_t>(r.height()), static_cast<std::int16_t>(r.x()),
                      static_cast<std::int16_t>(r.y()), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                      segment_, 0);
  }
  xcb_flush(connection_);
  // Nothing here asks for events; what comes is an error for a window that went
  // away meanwhile, and is dropped. Reading costs a call into the system, so it is
  // done now and then rather than at each showing.
  if (++shown_ % kShowingsPerRead == 0) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
  }
}

void PrefetchDesktop() {
  if (prefetched.connection) return;
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  if (!c || xcb_connection_has_error(c) != 0) {
    if (c) xcb_disconnect(c);
    return;
  }
  prefetched = RequestRoot(c, screenNumber);
  if (!prefetched.connection) xcb_disconnect(c);
}

QImage GrabDesktop(const QRect& area) {
  QImage root = TakeRoot(prefetched);
  if (!HasX11Display()) return {};
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  if (!root.isNull() && !AnyScreenScaled()) return Cut(std::move(root), area);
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

void KeepCursorHiddenOnEnter() {
  if (!cursorHidden || !qGuiApp ||
      !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    return;
  }
  // The same cursor again would be no change. On the way to it, a cursor of one
  // clear pixel: nothing shows even should the compositor draw it.
  QPixmap clear(1, 1);
  clear.fill(Qt::transparent);
  QGuiApplication::changeOverrideCursor(QCursor(clear));
  QGuiApplication::changeOverrideCursor(QCursor(Qt::BlankCursor));
}

}  // namespace orvi
