// SPDX-License-Identifier: MIT
// Pictures in memory shared with the X server, shown in windows without a buffer
// of the toolkit's.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <span>

#include "toolkit/x11_xcb.h"

namespace orvi {

class DesktopPrefetch;

// Whether pictures can be shared with the X server and shown from there
// (X11SharedPicture): a local server with MIT-SHM 1.2, which takes memory as a
// file descriptor, and the toolkit not told to keep away from shared memory.
bool X11SharesPictures();

// A picture in memory shared with the X server, shown in windows through a
// connection of its own. The server reads a shown part straight from the picture:
// a window shown this way needs no buffer of the toolkit's, and a part of it costs
// one request. Pixels drawn after a part was shown may already reach the screen
// with it; the next showing of that part sends them anyway.
class X11SharedPicture {
 public:
  // A picture of the size, all its bytes zero (black to the server); null where
  // the display cannot share one.
  static std::unique_ptr<X11SharedPicture> Make(QSize size);
  ~X11SharedPicture();
  X11SharedPicture(const X11SharedPicture&) = delete;
  X11SharedPicture& operator=(const X11SharedPicture&) = delete;

  // The pixels, as RGB32: what is drawn here is what a showing sends.
  QImage& image() { return image_; }
  // Whether the window has its screen's depth, and the screen pixels laid out as
  // the picture's, as a showing needs; asked of the server once for a window.
  bool Fits(std::uint32_t window);
  // Shows the parts of the picture (in its pixels) at the same place in the
  // window that last fitted; parts may overlap.
  void Show(std::uint32_t window, std::span<const QRect> parts);

 private:
  // The prefetched desktop becomes a picture on the connection it came through.
  friend class DesktopPrefetch;
  X11SharedPicture(XcbConnection connection, std::uint32_t segment, SharedMemory memory,
                   QSize size);

  XcbConnection connection_;
  std::uint32_t segment_;
  SharedMemory memory_;
  QImage image_;
  std::uint32_t gc_ = 0;
  std::uint32_t fittingWindow_ = 0;
  std::uint32_t root_ = 0;
  std::uint8_t depth_ = 0;
  static constexpr unsigned kShowingsPerRead = 64;
  unsigned shown_ = 0;
};

}  // namespace orvi
