// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QString>

#include "host/surface_view.h"

namespace orvi {

// The window the hack draws in: its own, as hacks open when started by hand, or
// one it was given. With -fps it shows the frame rate in its bottom-left corner,
// over the picture and not in it, so that figures never draw over the figures.
class HackView : public SurfaceView {
 public:
  // Without the frame-rate corner the window shows its picture from memory shared
  // with the X server, as the saver's does: one frame, not a second one in the
  // toolkit's buffer. The corner is painted through the toolkit.
  explicit HackView(bool withOverlay = true);
  // The text of the corner; empty shows none.
  void SetOverlay(const QString& text);
  // Where the text's box stands, in the window's coordinates; empty without text.
  QRect OverlayRect() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString overlay_;
};

}  // namespace orvi
