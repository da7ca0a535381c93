// SPDX-License-Identifier: MIT
// What the X11 files share: the toolkit's own connection, owners for what xcb
// hands out, and the rules for pictures in memory shared with the server.
#pragma once

#include <QtGui/qguiapplication_platform.h>
#include <QSize>
#include <cstddef>
#include <cstdlib>
#include <memory>

// clang-format off
#include <xcb/shm.h>
#include <xcb/xcb.h>
// clang-format on

namespace orvi {

// The toolkit's X11 interface and connection; null where it runs on no X server.
QNativeInterface::QX11Application* ToolkitX11();
xcb_connection_t* ToolkitConnection();

// xcb's replies, errors and events are the caller's, freed with free().
struct XcbFree {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// A connection of the program's own, ended with its owner.
struct XcbDisconnect {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using XcbConnection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

// A connection to the server at $DISPLAY, and the number of the screen it names;
// null where none answers.
XcbConnection ConnectX11(int* screenNumber = nullptr);

// Memory mapped from a shared-memory object, unmapped with its owner.
class SharedMemory {
 public:
  SharedMemory() = default;
  SharedMemory(void* memory, std::size_t bytes) : memory_(memory), bytes_(bytes) {}
  ~SharedMemory();
  SharedMemory(SharedMemory&& other) noexcept;
  SharedMemory& operator=(SharedMemory&& other) noexcept;
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  void* data() const { return memory_; }
  std::size_t size() const { return bytes_; }
  explicit operator bool() const { return memory_ != nullptr; }

 private:
  void* memory_ = nullptr;
  std::size_t bytes_ = 0;
};

// Whether the connection runs over a local socket, which passes descriptors.
bool LocalSocket(xcb_connection_t* c);
// Whether the server takes shared memory as a file descriptor (MIT-SHM 1.2), which
// passes over a local socket only.
bool TakesSharedFiles(xcb_connection_t* c);
// Memory for a picture that the server reads or writes in place, attached to the
// server as the segment; empty where the server cannot share it.
SharedMemory ShareMemory(xcb_connection_t* c, std::size_t bytes, xcb_shm_seg_t& segment);

// Whether the screen's pixels arrive as 32-bit words of 8-bit red, green and blue
// in this machine's byte order: the toolkit's RGB32, read without conversion.
bool RootIsRgb32(const xcb_setup_t* setup, const xcb_screen_t* screen);
// The bytes of an RGB32 picture of the size.
std::size_t ByteSize(QSize size);

}  // namespace orvi
