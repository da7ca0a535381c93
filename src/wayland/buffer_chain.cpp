// SPDX-License-Identifier: MIT
#include "wayland/buffer_chain.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "toolkit/image_surface.h"

namespace orvi {

void CopyPixels(const QImage& from, QImage& to, const QRegion& region) {
  const QRect bounds = to.rect().intersected(from.rect());
  for (const QRect& rect : region) {
    const QRect r = rect.intersected(bounds);
    if (r.isEmpty()) continue;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      std::memcpy(to.scanLine(y) + r.left() * 4, from.constScanLine(y) + r.left() * 4, bytes);
    }
  }
}

BufferChain::BufferChain(ImageSurface& surface, Make make, Show show, std::size_t maxBuffers)
    : surface_(surface), make_(std::move(make)), show_(std::move(show)), maxBuffers_(maxBuffers) {}

BufferChain::~BufferChain() { Detach(); }

void BufferChain::Detach() {
  if (target_) surface_.MoveOut();
  target_ = nullptr;
}

void BufferChain::Drop() {
  target_ = nullptr;
  surface_.Resize(QSize(1, 1));
  (void)surface_.TakeDirtyRects();
  pending_ = QRegion();
  buffers_.clear();
}

void BufferChain::Reset(QSize pixels) {
  const QRegion all(QRect(QPoint(0, 0), pixels));
  pending_ = all;
  for (auto& b : buffers_) {
    if (b.get() != target_) b->stale() = all;
  }
  if (pixels == size_ && surface_.image().size() == pixels) {
    (void)surface_.TakeDirtyRects();
    return;
  }
  // Nothing of the old size is kept: the surface starts over, straight in a buffer
  // where one is free, and the buffers of the old size go as they are let go of.
  size_ = pixels;
  surface_.Resize(pixels);
  target_ = nullptr;
  if (ChainBuffer* next = FreeBuffer()) {
    surface_.ResizeInto(&next->image());
    next->stale() = QRegion();
    target_ = next;
  }
  (void)surface_.TakeDirtyRects();
}

const QImage& BufferChain::Picture() const { return target_ ? target_->image() : surface_.image(); }

ChainBuffer* BufferChain::FreeBuffer() {
  // Buffers of an old size go once the compositor lets go of them.
  buffers_.erase(std::remove_if(buffers_.begin(), buffers_.end(),
                                [&](const auto& b) {
                                  return b.get() != target_ && !b->busy() &&
                                         b->image().size() != size_;
                                }),
                 buffers_.end());
  for (auto& b : buffers_) {
    if (!b->busy() && b->image().size() == size_) return b.get();
  }
  if (buffers_.size() >= maxBuffers_ || size_.isEmpty()) return nullptr;
  std::unique_ptr<ChainBuffer> b = make_(size_);
  if (!b || b->image().size() != size_) return nullptr;
  b->stale() = QRegion(QRect(QPoint(0, 0), size_));
  buffers_.push_back(std::move(b));
  return buffers_.back().get();
}

void BufferChain::PrepareToDraw() {
  if (target_ && !target_->busy()) return;
  ChainBuffer* next = FreeBuffer();
  if (!next) {
    // Every buffer is held: the drawing goes on in the surface's own image.
    Detach();
    return;
  }
  // What the buffer missed, and what is drawn but not shown yet (which it then
  // holds too: the next present shows it from there).
  CopyPixels(Picture(), next->image(), next->stale() + pending_);
  next->stale() = QRegion();
  surface_.UseImage(&next->image());
  // Switching counts the whole image as touched; only the figures' rectangles count.
  (void)surface_.TakeDirtyRects();
  target_ = next;
}

bool BufferChain::Present() {
  for (const QRect& r : surface_.TakeDirtyRects()) pending_ += r;
  if (pending_.isEmpty()) return true;
  ChainBuffer* shown = target_;
  if (!shown) {
    shown = FreeBuffer();
    if (!shown) return false;
    CopyPixels(surface_.image(), shown->image(), shown->stale() + pending_);
    shown->stale() = QRegion();
  }
  for (auto& b : buffers_) {
    if (b.get() != shown) b->stale() += pending_;
  }
  const QRegion damage = std::exchange(pending_, QRegion());
  show_(*shown, damage);
  return true;
}

std::size_t BufferChain::BufferBytes() const {
  std::size_t bytes = 0;
  for (const auto& b : buffers_) bytes += static_cast<std::size_t>(b->image().sizeInBytes());
  return bytes;
}

}  // namespace orvi
