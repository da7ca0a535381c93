// SPDX-License-Identifier: MIT
#include "wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <climits>

namespace orvi {

// Backs one picture with a memfd mapping that the compositor sees as a wl_buffer and the program
// as a QImage. A failure up to the mapping returns early with buffer_ still null, which is what
// valid() tests. The compositor's release event ends the busy state and then runs the owner's
// callback.
ShmBuffer::ShmBuffer(wl_shm* shm, QSize size) {
  if (!shm || size.isEmpty()) return;
  const std::size_t stride = static_cast<std::size_t>(size.width()) * 4;
  const std::size_t bytes = stride * static_cast<std::size_t>(size.height());
  // The pool takes its size as a signed int, so a larger picture is refused before the casts; 1920
  // x 1080 needs 7680 * 1080 = 8294400 bytes.
  if (bytes > static_cast<std::size_t>(INT_MAX)) return;
  const int fd = ::memfd_create("orvi-shm", MFD_CLOEXEC);
  if (fd < 0) return;
  if (::ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    ::close(fd);
    return;
  }
  void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    ::close(fd);
    return;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int>(bytes));
  buffer_ = wl_shm_pool_create_buffer(pool, 0, size.width(), size.height(),
                                      static_cast<int>(stride), WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the memory; neither the pool nor the descriptor is needed.
  wl_shm_pool_destroy(pool);
  ::close(fd);
  memory_ = memory;
  bytes_ = bytes;
  image_ = QImage(static_cast<uchar*>(memory_), size.width(), size.height(),
                  static_cast<qsizetype>(stride), QImage::Format_RGB32);
  static const wl_buffer_listener listener = {&ShmBuffer::Released};
  wl_buffer_add_listener(buffer_, &listener, this);
}

ShmBuffer::~ShmBuffer() {
  // The QImage only borrows the mapping, so it goes before munmap.
  image_ = QImage();
  if (buffer_) wl_buffer_destroy(buffer_);
  if (memory_) ::munmap(memory_, bytes_);
}

void ShmBuffer::Released(void* data, wl_buffer*) {
  auto* self = static_cast<ShmBuffer*>(data);
  // Cleared first, so that the callback already finds the buffer free.
  self->busy_ = false;
  if (self->onRelease_) self->onRelease_();
}

}  // namespace orvi
