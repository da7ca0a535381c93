// SPDX-License-Identifier: MIT
#include "host/window_buffer_presentation.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>

#include "host/surface_view.h"
#include "toolkit/x11_windows.h"

namespace orvi {

// The toolkit names no image data in public: cacheKey() is the nearest, and it
// changes with every paint. Its high half numbers the data itself, new for each
// image made, and drawing leaves it alone. tests/host/window_buffer_test.cpp fails
// where the toolkit keys its images otherwise.
qint64 BufferIdentity(const QImage& image) { return image.cacheKey() >> 32; }

// The toolkit does not say whether it shares a window's buffer with the server: it
// takes memory of its own where the server refused a segment. Its shared buffers
// are mappings of a shared-memory object, and the fallback is the heap.
// tests/host/window_buffer_test.cpp fails where the toolkit shares them otherwise.
bool ServerReadsBuffer(const QImage& buffer) {
  return X11BuffersShared() && InSharedMapping(buffer.constBits());
}

Presentation::Outcome WindowBufferPresentation::Fit() {
  // The window's buffer is about to be replaced: draw on a picture of our own.
  if (!DensityFits() || !SizeFits()) Leave();
  FitOwnPicture();
  return Outcome::Kept;
}

void WindowBufferPresentation::Leave() {
  if (view_.surface().InCallersImage()) view_.surface().MoveOut();
}

QImage* WindowBufferPresentation::WindowBuffer() {
  // A child widget shares its window's buffer; where any screen is scaled, the
  // buffer is reached through a wrapper that lives only while a paint lasts.
  if (!RetainedWindowBuffers() || !view_.isWindow() || !view_.isVisible()) return nullptr;
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->devicePixelRatio() != 1.0) return nullptr;
  }
  QBackingStore* store = view_.backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  return image->isDetached() ? image : nullptr;
}

bool WindowBufferPresentation::InWindowBuffer() {
  const QImage& picture = view_.surface().image();  // ends the drawing in progress
  const QImage* buffer = WindowBuffer();
  return view_.surface().InCallersImage() && buffer == &picture &&
         BufferIdentity(*buffer) == bufferIdentity_;
}

void WindowBufferPresentation::ShowTouched() {
  if (!InWindowBuffer()) {
    RepaintTouchedRects();
    return;
  }
  // The picture is the window's content already: what was touched goes to the
  // screen in one flush, without a paint. A paint would first wait for the server
  // to finish reading the last flush (a round trip per figure), to guard pixels
  // that the surface has drawn over by then anyway.
  QRegion touched;
  for (const QRect& r : view_.surface().TakeDirtyRects()) touched += r;
  if (!touched.isEmpty()) Flush(touched);
}

void WindowBufferPresentation::Flush(const QRegion& touched) {
  // Without shared memory the toolkit sends only what it painted: the region is
  // painted, which finds the picture in place.
  if (!serverReadsBuffer_) {
    view_.repaint(touched);
    return;
  }
  view_.backingStore()->flush(touched, view_.windowHandle());
}

Presentation::Outcome WindowBufferPresentation::Paint(const QPaintEvent& event) {
  ImageSurface& surface = view_.surface();
  const QImage& picture = PictureFor(event);
  if (surface.InCallersImage()) {
    // The surface draws into the window's own buffer: it is already painted.
    if (InWindowBuffer()) return Outcome::Kept;
    // The toolkit replaced the buffer under the surface; what it held is gone.
    surface.MoveOut();
    surface.Resize(view_.PixelSize());
    return Outcome::Kept;
  }
  // One frame, not two: the picture moves into the window's buffer and the
  // surface draws there from now on.
  QImage* buffer = WindowBuffer();
  if (buffer && surface.MoveInto(buffer)) {
    bufferIdentity_ = BufferIdentity(*buffer);
    serverReadsBuffer_ = ServerReadsBuffer(*buffer);
    return Outcome::Kept;
  }
  PaintFromPicture(event, picture);
  return Outcome::Kept;
}

}  // namespace orvi
