// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <functional>
#include <memory>

#include "host/presentation.h"

namespace orvi {

class X11SharedPicture;

// The window shows its picture from memory shared with the X server, through a
// connection of its own, and has no buffer of the toolkit's: a frame is held once,
// and a figure costs one request. Where the server takes no shared picture, or the
// window cannot show one (another depth than its screen's), it falls back.
class SharedPicturePresentation final : public Presentation {
 public:
  // Where the window's shared pictures come from: null where the server cannot
  // take one.
  using PictureSource = std::function<std::unique_ptr<X11SharedPicture>(QSize)>;

  // Before the window is made: it is then made without a buffer of the toolkit's.
  SharedPicturePresentation(SurfaceView& view, PictureSource source);
  // The surface outlives the shared picture.
  ~SharedPicturePresentation() override;

  // Whether pictures can be shared with the X server and shown in the view's
  // window: a top-level window not made yet, no screen scaled.
  static bool Possible(const SurfaceView& view);

  Outcome Fit() override;
  void ShowTouched() override;
  Outcome Paint(const QPaintEvent& event) override;
  void Leave() override { exposed_ = false; }
  bool AdoptDesktop(const QRect& area, DesktopPrefetch& prefetch) override;
  bool PaintsThroughToolkit() const override { return false; }

 private:
  bool InSharedPicture() const;
  // The surface draws in a shared picture of the window's size.
  Outcome EnsureSharedPicture();
  // Back to the toolkit's painting: the surface keeps the picture as it is.
  Outcome StopSharing();

  PictureSource source_;
  std::unique_ptr<X11SharedPicture> shared_;
  // Shown since it was last hidden: until then a showing would draw nowhere.
  bool exposed_ = false;
};

}  // namespace orvi
