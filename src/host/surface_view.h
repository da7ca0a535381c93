// The one widget that shows an engine surface: it owns an ImageSurface the size of
// the widget and paints only from it, repainting just what the drawing touched.
#pragma once

#include <QWidget>
#include <memory>

#include "toolkit/image_surface.h"

namespace orvi {

class SurfaceView : public QWidget {
 public:
  explicit SurfaceView(QWidget* parent = nullptr);
  ~SurfaceView() override;

  // The surface lives as long as the view; the engine holds it by reference while
  // it runs, so a host ends the engine (unregisters the handle) before deleting.
  ImageSurface& surface() { return *surface_; }

  // The handle the engine asks after; valid from construction until Unregister.
  WindowHandle handle() const { return handle_; }
  // The window counts as gone from now on; the widget may still be painted.
  void Unregister();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::unique_ptr<ImageSurface> surface_;
  WindowHandle handle_ = 0;
};

}  // namespace orvi
