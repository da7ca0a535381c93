// SPDX-License-Identifier: MIT
// How a surface view puts its picture on the screen. The view takes one way when
// it is made and keeps it; a way that turns out not to work on this display (the
// server refuses a shared picture, say) says so, and the view goes on with the
// window's own buffer instead.
#pragma once

class QImage;
class QPaintEvent;
class QRect;

namespace orvi {

class DesktopPrefetch;
class SurfaceView;

// Whether a window's buffer is one image kept from paint to paint, and a paint
// goes out at once. On Wayland the buffers take turns, and a paint waits for the
// compositor.
bool RetainedWindowBuffers();

class Presentation {
 public:
  // What a call leaves the view with: this way still, or none, and the window
  // goes on in the toolkit's buffer (painted again whole).
  enum class Outcome { Kept, FellBack };

  explicit Presentation(SurfaceView& view) : view_(view) {}
  virtual ~Presentation() = default;
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

  // The surface takes the widget's size and density in device pixels (a resize,
  // another screen). A new size refills the surface.
  virtual Outcome Fit() = 0;
  // Shows what the drawing touched since the last time, once.
  virtual void ShowTouched() = 0;
  // The toolkit asks for the event's region of the window.
  virtual Outcome Paint(const QPaintEvent& event) = 0;
  // The window hides or its native window is about to go: whatever the toolkit
  // may drop with it, the surface no longer draws in.
  virtual void Leave() = 0;
  // The picture starts as the desktop that the program prefetched for the area,
  // as it came, where this way can show it so; false where it must be copied.
  virtual bool AdoptDesktop(const QRect& area, DesktopPrefetch& prefetch);
  // Whether the toolkit paints the window, with a buffer and a painter of its own.
  virtual bool PaintsThroughToolkit() const { return true; }

 protected:
  // Whether the surface has the widget's size and its density already.
  bool SizeFits() const;
  bool DensityFits() const;
  // The surface takes the widget's size and density in a picture of its own.
  void FitOwnPicture();
  // The picture complete (the drawing in progress ends); a paint of the whole
  // window (its first show, say) shows all that was touched, which is forgotten:
  // the repaint after the step would send the same picture again.
  const QImage& PictureFor(const QPaintEvent& event);
  // The touched rectangles repainted through the toolkit, one at a time: a paint
  // clipped to one rectangle copies the picture straight across, where a clip of
  // several would have the toolkit split the copy over a pool of threads.
  void RepaintTouchedRects();
  // The event's rectangle painted from the picture, scaled to the widget.
  void PaintFromPicture(const QPaintEvent& event, const QImage& picture);

  SurfaceView& view_;
};

}  // namespace orvi
