// SPDX-License-Identifier: MIT
// The desktop's picture under the saver: asked of the X server before the toolkit
// starts, so that the server copies it while the toolkit loads.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <memory>

#include "toolkit/x11_shared_picture.h"
#include "toolkit/x11_xcb.h"

namespace orvi {

// A picture of the root window asked for and not yet taken, on a connection of
// its own: into memory shared with the server where it can, else in the reply.
// What is not taken is dropped with the object.
class DesktopPrefetch {
 public:
  DesktopPrefetch() = default;
  ~DesktopPrefetch();
  DesktopPrefetch(const DesktopPrefetch&) = delete;
  DesktopPrefetch& operator=(const DesktopPrefetch&) = delete;

  // Asks the X server at $DISPLAY for the whole desktop's picture; nothing where
  // no server answers or its pixels would need converting, or one is asked for.
  void Request();
  bool Pending() const { return connection_ != nullptr; }

  // The picture asked for, once; null where the server refused it or none was.
  QImage Take();
  // The picture asked for, when the server wrote it into shared memory and the
  // area is the whole of it: it goes on being shown from there. Null otherwise,
  // and Take still has it then.
  std::unique_ptr<X11SharedPicture> TakeShared(const QRect& area);

 private:
  void Drop();

  XcbConnection connection_;
  QSize size_;
  xcb_get_image_cookie_t cookie_{};
  xcb_shm_get_image_cookie_t shmCookie_{};
  xcb_shm_seg_t segment_ = 0;
  SharedMemory shared_;
};

// The screen's picture in the rectangle (pixels of the virtual desktop); a null
// image where the display refuses it. The prefetch's picture where it has one.
QImage GrabDesktop(const QRect& area, DesktopPrefetch* prefetch = nullptr);

}  // namespace orvi
