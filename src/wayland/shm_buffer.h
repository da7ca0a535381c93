// SPDX-License-Identifier: MIT
// A picture shared with the compositor: a wl_buffer over memory of our own (a
// memfd), seen by the program as a QImage in the shm format XRGB8888, which is
// QImage::Format_RGB32 on a little-endian machine. The compositor may read the
// memory from the commit that attaches it until it releases it: nothing may be
// written into a busy buffer.
#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <memory>

#include "wayland/buffer_chain.h"

struct wl_buffer;
struct wl_shm;

namespace orvi {

class ShmBuffer final : public ChainBuffer {
 public:
  // Empty (valid() false) when the memory cannot be had.
  ShmBuffer(wl_shm* shm, QSize size);
  ~ShmBuffer() override;
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  bool valid() const { return buffer_ != nullptr; }
  QSize size() const { return image_.size(); }
  QImage& image() override { return image_; }
  wl_buffer* buffer() const { return buffer_; }

  // From attach-and-commit until the compositor lets go of it.
  bool busy() const override { return busy_; }
  void MarkBusy() { busy_ = true; }
  // Runs when the compositor lets go of the buffer.
  void SetOnRelease(std::function<void()> onRelease) { onRelease_ = std::move(onRelease); }

 private:
  static void Released(void* data, wl_buffer* buffer);

  void* memory_ = nullptr;
  std::size_t bytes_ = 0;
  wl_buffer* buffer_ = nullptr;
  QImage image_;
  bool busy_ = false;
  std::function<void()> onRelease_;
};

}  // namespace orvi
