// SPDX-License-Identifier: MIT
#include "toolkit/x11_shared_picture.h"

#include <utility>

#include "toolkit/x11_windows.h"

namespace orvi {

bool X11SharesPictures() {
  // Whether the window's screen lays out its pixels as the picture does is asked
  // for each window (X11SharedPicture::Fits).
  static const bool shares = X11BuffersShared() && TakesSharedFiles(ToolkitConnection());
  return shares;
}

X11SharedPicture::X11SharedPicture(XcbConnection connection, std::uint32_t segment,
                                   SharedMemory memory, QSize size)
    : connection_(std::move(connection)),
      segment_(segment),
      memory_(std::move(memory)),
      image_(static_cast<uchar*>(memory_.data()), size.width(), size.height(), size.width() * 4,
             QImage::Format_RGB32) {}

X11SharedPicture::~X11SharedPicture() {
  xcb_shm_detach(connection_.get(), segment_);
  if (gc_) xcb_free_gc(connection_.get(), gc_);
  connection_.reset();
  // The image leaves the memory before it is unmapped.
  image_ = QImage();
}

std::unique_ptr<X11SharedPicture> X11SharedPicture::Make(QSize size) {
  if (size.isEmpty() || !X11SharesPictures()) return nullptr;
  XcbConnection c = ConnectX11();
  if (!c) return nullptr;
  xcb_shm_seg_t segment = 0;
  SharedMemory memory = ShareMemory(c.get(), ByteSize(size), segment);
  if (!memory) return nullptr;
  // A server that could not take the memory (through a proxy that passes no
  // descriptors, say) would show none of it. After one round trip its error for
  // the attachment has arrived, if there is one.
  const XcbReply<xcb_get_input_focus_reply_t> roundTrip(
      xcb_get_input_focus_reply(c.get(), xcb_get_input_focus(c.get()), nullptr));
  bool refused = false;
  while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_queued_event(c.get())}) {
    refused = refused || event->response_type == 0;
  }
  if (refused || xcb_connection_has_error(c.get()) != 0) return nullptr;
  return std::unique_ptr<X11SharedPicture>(
      new X11SharedPicture(std::move(c), segment, std::move(memory), size));
}

bool X11SharedPicture::Fits(std::uint32_t window) {
  if (window != 0 && window == fittingWindow_) return true;
  xcb_connection_t* c = connection_.get();
  const XcbReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  const xcb_setup_t* setup = xcb_get_setup(c);
  const xcb_screen_t* screen = nullptr;
  for (auto it = xcb_setup_roots_iterator(setup); geometry && it.rem; xcb_screen_next(&it)) {
    if (it.data->root == geometry->root) screen = it.data;
  }
  // The window's own screen, its depth, and pixels laid out as the picture's.
  const bool fits = screen && geometry->depth == screen->root_depth && RootIsRgb32(setup, screen);
  if (fits) {
    if (gc_ && root_ != screen->root) {
      xcb_free_gc(c, gc_);
      gc_ = 0;
    }
    root_ = screen->root;
    depth_ = screen->root_depth;
    fittingWindow_ = window;
  }
  return fits;
}

void X11SharedPicture::Show(std::uint32_t window, std::span<const QRect> parts) {
  xcb_connection_t* c = connection_.get();
  if (window == 0 || window != fittingWindow_ || xcb_connection_has_error(c) != 0) return;
  if (!gc_) {
    // Made on the window's root, so that it serves any window of the screen's depth.
    gc_ = xcb_generate_id(c);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, gc_, root_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  }
  const QRect whole = image_.rect();
  for (const QRect& part : parts) {
    const QRect r = part.intersected(whole);
    if (r.isEmpty()) continue;
    xcb_shm_put_image(c, window, gc_, static_cast<std::uint16_t>(whole.width()),
                      static_cast<std::uint16_t>(whole.height()), static_cast<std::uint16_t>(r.x()),
                      static_cast<std::uint16_t>(r.y()), static_cast<std::uint16_t>(r.width()),
                      static_cast<std::uint16_t>(r.height()), static_cast<std::int16_t>(r.x()),
                      static_cast<std::int16_t>(r.y()), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                      segment_, 0);
  }
  xcb_flush(c);
  // Nothing here asks for events; what comes is an error for a window that went
  // away meanwhile, and is dropped. Reading costs a call into the system, so it is
  // done now and then rather than at each showing.
  if (++shown_ % kShowingsPerRead == 0) {
    while (XcbReply<xcb_generic_event_t>{xcb_poll_for_event(c)}) {
    }
  }
}

}  // namespace orvi
