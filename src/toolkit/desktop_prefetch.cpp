// SPDX-License-Identifier: MIT
#include "toolkit/desktop_prefetch.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <cstdint>
#include <utility>

#include "toolkit/x11_windows.h"

namespace orvi {

namespace {

const xcb_screen_t* ScreenNumber(const xcb_setup_t* setup, int number) {
  auto it = xcb_setup_roots_iterator(setup);
  for (int i = 0; i < number && it.rem; ++i) xcb_screen_next(&it);
  return it.rem ? it.data : nullptr;
}

// The picture's words as the toolkit's RGB32: the server leaves the byte above
// the colour undefined, and the picture is opaque.
void MakeOpaque(QImage& image) {
  auto* pixel = reinterpret_cast<std::uint32_t*>(image.bits());
  const qsizetype n = image.sizeInBytes() / 4;
  for (qsizetype i = 0; i < n; ++i) pixel[i] |= 0xff000000u;
}

// An image over memory that it owns, given back with the image's last copy.
template <typename Owner>
QImage ImageOwning(std::unique_ptr<Owner> owner, uchar* pixels, QSize size) {
  return QImage(
      pixels, size.width(), size.height(), size.width() * 4, QImage::Format_RGB32,
      [](void* info) { std::unique_ptr<Owner>(static_cast<Owner*>(info)); }, owner.release());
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

DesktopPrefetch::~DesktopPrefetch() { Drop(); }

void DesktopPrefetch::Drop() {
  shared_ = SharedMemory();
  connection_.reset();
  size_ = QSize();
  cookie_ = {};
  shmCookie_ = {};
  segment_ = 0;
}

void DesktopPrefetch::Request() {
  if (connection_) return;
  int screenNumber = 0;
  XcbConnection c = ConnectX11(&screenNumber);
  if (!c) return;
  const xcb_setup_t* setup = xcb_get_setup(c.get());
  const xcb_screen_t* screen = setup ? ScreenNumber(setup, screenNumber) : nullptr;
  if (!screen || !RootIsRgb32(setup, screen)) return;
  size_ = QSize(screen->width_in_pixels, screen->height_in_pixels);
  const std::uint16_t w = screen->width_in_pixels, h = screen->height_in_pixels;
  shared_ = ShareMemory(c.get(), ByteSize(size_), segment_);
  if (shared_) {
    shmCookie_ = xcb_shm_get_image(c.get(), screen->root, 0, 0, w, h, ~0u,
                                   XCB_IMAGE_FORMAT_Z_PIXMAP, segment_, 0);
  } else {
    cookie_ = xcb_get_image(c.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, w, h, ~0u);
  }
  xcb_flush(c.get());
  connection_ = std::move(c);
}

QImage DesktopPrefetch::Take() {
  if (!connection_) return {};
  xcb_connection_t* c = connection_.get();
  const std::size_t bytes = ByteSize(size_);
  QImage image;
  xcb_generic_error_t* error = nullptr;
  if (shared_) {
    const XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(c, shmCookie_, &error));
    if (reply && error == nullptr && reply->size >= bytes) {
      // The mapping becomes the image's pixels, unmapped with it.
      auto* pixels = static_cast<uchar*>(shared_.data());
      image = ImageOwning(std::make_unique<SharedMemory>(std::move(shared_)), pixels, size_);
    }
    xcb_shm_detach(c, segment_);
    xcb_flush(c);
  } else {
    XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(c, cookie_, &error));
    if (reply && xcb_get_image_data_length(reply.get()) >= static_cast<int>(bytes)) {
      // The reply's pixels become the image's, freed with it.
      uchar* pixels = xcb_get_image_data(reply.get());
      image = ImageOwning(std::make_unique<XcbReply<xcb_get_image_reply_t>>(std::move(reply)),
                          pixels, size_);
    }
  }
  const XcbReply<xcb_generic_error_t> ownedError(error);
  Drop();
  if (!image.isNull()) MakeOpaque(image);
  return image;
}

std::unique_ptr<X11SharedPicture> DesktopPrefetch::TakeShared(const QRect& area) {
  if (!connection_ || !shared_ || area != QRect(QPoint(0, 0), size_) || AnyScreenScaled()) {
    return nullptr;
  }
  xcb_connection_t* c = connection_.get();
  xcb_generic_error_t* error = nullptr;
  const XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(c, shmCookie_, &error));
  const XcbReply<xcb_generic_error_t> ownedError(error);
  if (!reply || error != nullptr || reply->size < ByteSize(size_)) {
    // Refused: the connection and its memory are of no further use.
    Drop();
    return nullptr;
  }
  // The connection that the desktop came through shows it from now on.
  std::unique_ptr<X11SharedPicture> picture(
      new X11SharedPicture(std::move(connection_), segment_, std::move(shared_), size_));
  Drop();
  MakeOpaque(picture->image_);
  return picture;
}

QImage GrabDesktop(const QRect& area, DesktopPrefetch* prefetch) {
  QImage root = prefetch ? prefetch->Take() : QImage();
  if (!HasX11Display()) return {};
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  if (!root.isNull() && !AnyScreenScaled()) return Cut(std::move(root), area);
  // Window 0 is the whole desktop; the rectangle is relative to the screen.
  const QRect local = area.translated(-screen->geometry().topLeft());
  const QPixmap shot = screen->grabWindow(0, local.x(), local.y(), local.width(), local.height());
  return shot.toImage();
}

}  // namespace orvi
