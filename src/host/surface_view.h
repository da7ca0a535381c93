// SPDX-License-Identifier: MIT
// The one widget that shows an engine surface: it owns an ImageSurface the size of
// the widget in device pixels, and shows what the drawing touched once after each
// of the drawing's steps. A window's surface draws straight into the window's buffer
// once it is shown, so that the picture is held once.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "toolkit/image_surface.h"

namespace orvi {

class DesktopPrefetch;
class X11SharedPicture;

class SurfaceView : public QWidget {
 public:
  explicit SurfaceView(QWidget* parent = nullptr);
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
  // The window shows its picture from memory shared with the X server, through a
  // connection of its own, and has no buffer of the toolkit's: a frame is held
  // once, and a figure costs one request. Call before the window first shows;
  // where the display cannot share pictures, nothing changes.
  void ShowFromSharedPicture();
  // The surface draws in a picture of its own, never in the window's buffer, so
  // that what the window paints over the picture stays out of it. Costs a copy
  // of each touched rectangle.
  void KeepPictureApart();
  // The desktop that the program prefetched becomes the picture as it is, when it
  // came in shared memory and is the area of this window; false otherwise.
  bool AdoptSharedDesktop(const QRect& area, DesktopPrefetch& prefetch);
  // Where the window's shared picture comes from: null where the server cannot
  // take one, and the window is then painted through the toolkit.
  virtual std::unique_ptr<X11SharedPicture> MakeSharedPicture(QSize size);
  QPaintEngine* paintEngine() const override;
  void paintEvent(QPaintEvent* event) override;
  // Sends what the drawing touched from the window's buffer to the screen; the
  // window is not painted for it.
  virtual void FlushTouched(const QRegion& touched);
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // The picture does not change with the keyboard focus: unlike the toolkit's
  // widgets, gaining or losing it repaints nothing.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The surface draws in a shared picture of the window's size.
  void EnsureSharedPicture();
  bool InSharedPicture();
  // Back to the toolkit's painting, where no shared picture could be made.
  void StopSharingPictures();
  // The window's buffer, where the surface can draw so that the picture is the
  // window's content; null where there is none to use.
  QImage* WindowBuffer();
  void LeaveWindowBuffer();
  // Whether the surface draws into the window's buffer as it is now.
  bool InWindowBuffer();

  std::shared_ptr<ImageSurface> surface_;
  WindowHandle handle_ = 0;
  std::function<void()> onGone_;
  qint64 bufferKey_ = 0;
  bool bufferShared_ = false;
  bool sharesPicture_ = false;
  bool pictureApart_ = false;
  // Shown since it was last hidden: until then a showing would draw nowhere.
  bool exposed_ = false;
  std::unique_ptr<X11SharedPicture> shared_;
};

}  // namespace orvi
