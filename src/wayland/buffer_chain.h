// SPDX-License-Identifier: MIT
// The drawing output's pictures. The surface draws straight into a buffer the
// compositor has let go of, and that buffer is committed with the touched
// rectangles as damage. Only when the compositor still holds it at the next figure
// does the drawing move to another buffer, which first takes over what changed
// since it was last shown: the touched rectangles, copied from the held one. With
// every buffer held and none to be made, the surface draws into its own image and
// the next release shows it.
#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace orvi {

class ImageSurface;

// A picture the compositor may read from: its pixels, and whether it holds them.
class ChainBuffer {
 public:
  virtual ~ChainBuffer() = default;
  virtual QImage& image() = 0;
  virtual bool busy() const = 0;
  // What changed in the picture since this buffer was last brought up to date.
  QRegion& stale() { return stale_; }

 private:
  QRegion stale_;
};

class BufferChain {
 public:
  // A new buffer of that size, or nothing when the memory cannot be had.
  using Make = std::function<std::unique_ptr<ChainBuffer>(QSize pixels)>;
  // Hands the buffer to the compositor with that damage (attach, damage, commit);
  // the buffer is busy from then on until the compositor releases it.
  using Show = std::function<void(ChainBuffer& buffer, const QRegion& damage)>;

  BufferChain(ImageSurface& surface, Make make, Show show, std::size_t maxBuffers);
  ~BufferChain();
  BufferChain(const BufferChain&) = delete;
  BufferChain& operator=(const BufferChain&) = delete;

  // A new size in pixels: the picture starts over in the back colour, and all of
  // it is to be shown. The same size keeps the picture, shown again in full.
  void Reset(QSize pixels);
  // Before each drawing: points the surface at a buffer the compositor does not
  // hold, bringing it up to date first when the drawing moves there.
  void PrepareToDraw();
  // After a drawing: shows what it touched, and what earlier drawings touched that
  // could not be shown yet. False when all of it still waits for a release.
  bool Present();
  // Whether something drawn is not shown yet (the next release shows it).
  bool HasPending() const { return !pending_.isEmpty(); }
  // Before the buffers go away: the surface keeps the picture in its own image.
  void Detach();
  // The picture is not wanted any more: the surface gets a blank image of its own,
  // and the buffers go.
  void Drop();

  // The pixel bytes of the buffers made, to tell their cost.
  std::size_t BufferBytes() const;
  std::size_t BufferCount() const { return buffers_.size(); }

 private:
  ChainBuffer* FreeBuffer();
  // The picture as drawn so far: the buffer drawn into, or the surface's own image.
  const QImage& Picture() const;

  ImageSurface& surface_;
  Make make_;
  Show show_;
  std::size_t maxBuffers_;
  QSize size_;
  std::vector<std::unique_ptr<ChainBuffer>> buffers_;
  ChainBuffer* target_ = nullptr;  // the buffer the surface draws into; none: its own image
  QRegion pending_;                // drawn and not shown yet
};

// The pixels of the region, from one image into another of the same size and format.
void CopyPixels(const QImage& from, QImage& to, const QRegion& region);

}  // namespace orvi
