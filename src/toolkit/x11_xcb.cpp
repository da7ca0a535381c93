// SPDX-License-Identifier: MIT
#include "toolkit/x11_xcb.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QSysInfo>
#include <utility>

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvi {

// Hands out the toolkit's connection or a private one, and sets up picture memory that a local X
// server maps as well. ShareMemory goes ahead only if TakesSharedFiles agrees, which in turn needs
// LocalSocket. The SharedMemory it returns owns just this process's mapping; the segment id goes
// back separately through the reference.
QNativeInterface::QX11Application* ToolkitX11() {
  if (!qGuiApp) return nullptr;
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

xcb_connection_t* ToolkitConnection() {
  auto* x = ToolkitX11();
  return x ? x->connection() : nullptr;
}

XcbConnection ConnectX11(int* screenNumber) {
  XcbConnection c(xcb_connect(nullptr, screenNumber));
  // xcb_connect returns an object even when it fails, so the error has to be asked for; returning
  // null lets c release the failed connection.
  if (!c || xcb_connection_has_error(c.get()) != 0) return nullptr;
  return c;
}

SharedMemory::~SharedMemory() {
  if (memory_) munmap(memory_, bytes_);
}

SharedMemory::SharedMemory(SharedMemory&& other) noexcept
    : memory_(std::exchange(other.memory_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept {
  // Without this test, assigning an object to itself would unmap its memory and then keep the dead
  // address.
  if (this != &other) {
    if (memory_) munmap(memory_, bytes_);
    memory_ = std::exchange(other.memory_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

bool LocalSocket(xcb_connection_t* c) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // The socket's family decides, not the host: TCP to this same machine is not AF_UNIX and gives
  // false.
  return getsockname(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&address), &length) ==
             0 &&
         address.ss_family == AF_UNIX;
}

bool TakesSharedFiles(xcb_connection_t* c) {
  if (!LocalSocket(c)) return false;
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  if (!shm || !shm->present) return false;
  const XcbReply<xcb_shm_query_version_reply_t> version(
      xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
  // Version 1.1 fails, 1.2 passes, and 2.0 passes by its major number alone.
  return version && (version->major_version > 1 ||
                     (version->major_version == 1 && version->minor_version >= 2));
}

SharedMemory ShareMemory(xcb_connection_t* c, std::size_t bytes, xcb_shm_seg_t& segment) {
  if (!TakesSharedFiles(c)) return {};
  const int fd = memfd_create("orvi-desktop", MFD_CLOEXEC);
  if (fd < 0) return {};
  void* memory = MAP_FAILED;
  // A new memory file has length zero, and touching a mapping beyond its end would raise SIGBUS.
  // The bytes added here read as zero.
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
    memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (memory == MAP_FAILED) {
    // The descriptor is still ours on this path, and segment is left unwritten.
    close(fd);
    return {};
  }
  segment = xcb_generate_id(c);
  // The connection sends the descriptor along and closes it.
  xcb_shm_attach_fd(c, segment, fd, 0);
  // The mapping stays valid after the descriptor is closed.
  return SharedMemory(memory, bytes);
}

bool RootIsRgb32(const xcb_setup_t* setup, const xcb_screen_t* screen) {
  const auto hostOrder = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST
                                                                       : XCB_IMAGE_ORDER_MSB_FIRST;
  if (setup->image_byte_order != hostOrder) return false;
  bool thirtyTwoBits = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    // Depth and storage differ: depth 24 may be stored in 32 bits a pixel, which passes, or packed
    // in 24, which does not.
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

std::size_t ByteSize(QSize size) {
  // Widened before multiplying: 40000 x 20000 x 4 is 3,200,000,000, too much for a 32-bit int.
  // Negative sides would become huge, so callers must not pass them.
  return static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4;
}

}  // namespace orvi
