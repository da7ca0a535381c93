// SPDX-License-Identifier: MIT
// What the view reads of the toolkit's window buffers, where the toolkit says
// nothing in public: which buffer an image holds, and whether the X server reads
// it from shared memory. These fail where the toolkit changes either.
// tests/e2e/surface_view_x11_test.sh runs them on an X server too.
#include "host/window_buffer_presentation.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

#include "support/show_exposed.h"
#include "toolkit/x11_windows.h"

namespace orvi {
namespace {

// A window shown and painted, whose buffer is an image of the toolkit's.
class ShownWindow {
 public:
  explicit ShownWindow(QSize size) {
    window_.resize(size);
    ShowExposed(window_);
  }
  QWidget& window() { return window_; }
  const QImage* Buffer() {
    QBackingStore* store = window_.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
  }

 private:
  QWidget window_;
};

TEST(WindowBuffer, AnImageKeepsItsIdentityWhileDrawnOnAndANewOneHasAnother) {
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(Qt::black);
  const qint64 identity = BufferIdentity(image);
  {
    QPainter p(&image);
    p.fillRect(QRect(4, 4, 20, 10), Qt::white);
  }
  (void)image.bits();
  EXPECT_EQ(BufferIdentity(image), identity) << "drawing changed the identity";

  QImage same(64, 48, QImage::Format_RGB32);
  same.fill(Qt::black);
  EXPECT_NE(BufferIdentity(same), identity) << "two images of the same pixels";
  // As the toolkit replaces its buffer: a new image in the same object.
  image = QImage(64, 48, QImage::Format_RGB32);
  EXPECT_NE(BufferIdentity(image), identity) << "a new image in the same object";
}

TEST(WindowBuffer, AWindowsBufferKeepsItsIdentityAcrossPaintsUntilTheWindowIsResized) {
  ShownWindow shown(QSize(320, 240));
  const QImage* buffer = shown.Buffer();
  ASSERT_NE(buffer, nullptr) << "the toolkit's window buffer is no image here";
  const qint64 identity = BufferIdentity(*buffer);
  for (int i = 0; i < 3; ++i) {
    shown.window().repaint(QRect(10 * i, 10, 40, 30));
    QCoreApplication::processEvents();
  }
  ASSERT_EQ(shown.Buffer(), buffer);
  EXPECT_EQ(BufferIdentity(*buffer), identity) << "a paint replaced the window's buffer";

  shown.window().resize(400, 300);
  shown.window().repaint();
  QCoreApplication::processEvents();
  const QImage* resized = shown.Buffer();
  ASSERT_NE(resized, nullptr);
  ASSERT_EQ(resized->size(), QSize(400, 300));
  EXPECT_NE(BufferIdentity(*resized), identity) << "a buffer of another size kept the identity";
}

TEST(WindowBuffer, TheServerReadsAWindowsBufferFromSharedMemoryAndNoImageOfTheHeap) {
  QImage heap(320, 240, QImage::Format_RGB32);
  heap.fill(Qt::black);
  EXPECT_FALSE(ServerReadsBuffer(heap));
  if (!X11BuffersShared()) GTEST_SKIP() << "no X server that shares memory with the toolkit";
  ShownWindow shown(QSize(320, 240));
  const QImage* buffer = shown.Buffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_TRUE(ServerReadsBuffer(*buffer)) << "the toolkit's buffer is not in shared memory";
}

}  // namespace
}  // namespace orvi
