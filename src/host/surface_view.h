// SPDX-License-Identifier: MIT
// The one widget that shows an engine surface: it owns an ImageSurface the size of
// the widget in device pixels, and shows what the drawing touched once after each
// of the drawing's steps. How the picture reaches the screen is one Presentation,
// chosen as the view is made: a window's surface draws straight into the window's
// buffer once it is shown, so that the picture is held once.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "toolkit/image_surface.h"

class QWindow;

namespace orvi {

class DesktopPrefetch;
class Presentation;
class X11SharedPicture;

// How a view would show its picture; where the display cannot, it falls back to
// the next way that works (a shared picture to the window's buffer, the buffer to
// a paint from the surface's own picture).
enum class Showing {
  // The surface draws in the window's own buffer once it is shown.
  InWindowBuffer,
  // The window shows its picture from memory shared with the X server and has no
  // buffer of the toolkit's: a frame is held once, and a figure costs one request.
  FromSharedPicture,
  // The surface draws in a picture of its own, never in the window's buffer, so
  // that what the window paints over the picture stays out of it. Costs a copy of
  // each touched rectangle.
  Apart,
};

class SurfaceView : public QWidget {
 public:
  explicit SurfaceView(QWidget* parent = nullptr, Showing showing = Showing::InWindowBuffer);
  ~SurfaceView() override;

  ImageSurface& surface() { return *surface_; }

  // The handle the engine asks after; valid from construction until Unregister.
  WindowHandle handle() const { return handle_; }
  // The window counts as gone from now on; the widget may still be painted.
  void Unregister();
  // Runs once, as the window comes to count as gone.
  void SetOnGone(std::function<void()> onGone) { onGone_ = std::move(onGone); }

  // The surface is as large as the widget in device pixels, so that pens and
  // glyphs stay sharp on a scaled screen, and its font points follow the screen's
  // density. A new size refills the surface.
  QSize PixelSize() const;
  // No part of a window shows beyond the screens: the view grows no larger than
  // the box around all of them (and never past 16384 pixels a side), so that a
  // foreign window of any size costs no more than a picture of the desktop.
  QSize LargestSize() const;
  static constexpr int kMaxPixelsPerSide = 16384;
  double DotsPerInch() const;
  void FitSurfaceToWidget();
  // Shows what the drawing touched since the last time, once: the step timer calls
  // it after each step.
  void RepaintTouched();

 protected:
  // The desktop that the program prefetched becomes the picture as it is, when it
  // came in shared memory and is the area of this window; false otherwise.
  bool AdoptSharedDesktop(const QRect& area, DesktopPrefetch& prefetch);
  // Where the window's shared picture comes from: null where the server cannot
  // take one, and the window is then painted through the toolkit.
  virtual std::unique_ptr<X11SharedPicture> MakeSharedPicture(QSize size);
  QPaintEngine* paintEngine() const override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // The picture does not change with the keyboard focus: unlike the toolkit's
  // widgets, gaining or losing it repaints nothing.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::unique_ptr<Presentation> ChoosePresentation(Showing showing);
  // The way chosen did not work here: the window goes on in the toolkit's buffer.
  void FallBack();
  // Moved to a screen of another scale: the same logical size, other pixels.
  void FollowScreenChanges();

  std::shared_ptr<ImageSurface> surface_;
  WindowHandle handle_ = 0;
  std::function<void()> onGone_;
  std::unique_ptr<Presentation> presentation_;
  // The native window whose screen changes the view follows.
  QPointer<QWindow> screenWatched_;
};

}  // namespace orvi
