// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRegion>

#include "host/presentation.h"

namespace orvi {

// Which pixel data an image holds, whatever is drawn in it since: it tells a
// buffer that the toolkit replaced (a new size, a new screen) from the one the
// surface moved into.
qint64 BufferIdentity(const QImage& image);
// Whether the X server reads a flushed region of the window's buffer straight
// from the buffer, as it does from memory that the toolkit shares with it.
bool ServerReadsBuffer(const QImage& buffer);

// A window whose buffer is kept from paint to paint (X11): at the first paint the
// picture moves into the window's buffer, and the surface draws there, so that a
// frame is held once and a step goes to the screen without a paint. While the
// buffer cannot be used (a screen is scaled, the window is hidden), the toolkit
// paints from the surface's own picture as it does for a view inside a window.
class WindowBufferPresentation final : public Presentation {
 public:
  using Presentation::Presentation;
  // The surface outlives the window's buffer.
  ~WindowBufferPresentation() override { Leave(); }

  Outcome Fit() override;
  void ShowTouched() override;
  Outcome Paint(const QPaintEvent& event) override;
  void Leave() override;

 private:
  // The window's buffer, where the surface can draw so that the picture is the
  // window's content; null where there is none to use.
  QImage* WindowBuffer();
  // Whether the surface draws into the window's buffer as it is now.
  bool InWindowBuffer();
  // Sends what the drawing touched from the window's buffer to the screen.
  void Flush(const QRegion& touched);

  qint64 bufferIdentity_ = 0;
  bool serverReadsBuffer_ = false;
};

}  // namespace orvi
