// SPDX-License-Identifier: MIT
// A Surface that draws into a QImage with QPainter. The logical scale maps each
// axis of the image on its own; pen widths are whole pixels; glyph codes of the
// symbol font are drawn with a free font that covers the same glyphs. The image is
// kept, so a window repaints from it, and the surface remembers which pixels the
// drawing since the last repaint touched.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <functional>

#include "engine/surface.h"

namespace orvi {

enum class Antialiasing { Off, On };

class ImageSurface : public Surface {
 public:
  // size in pixels; dotsPerInch turns font points into pixels.
  explicit ImageSurface(QSize size, double dotsPerInch = 96.0,
                        Antialiasing antialiasing = Antialiasing::Off);

  void Line(float x1, float y1, float x2, float y2, Color color) override;
  void LineBox(float x1, float y1, float x2, float y2, Color color) override;
  void LineTo(float x, float y) override;
  void LineStep(float dx, float dy) override;
  void Circle(float x, float y, float radius, Color color) override;
  void PrintText(std::uint8_t glyph) override;
  float TextWidth(std::uint8_t glyph) override;
  float TextHeight(std::uint8_t glyph) override;
  void Cls() override;

  void SetBackColor(Color c) override;
  void SetFontSize(float points) override;
  void SetFontName(const std::string& name) override;

  const QImage& image() const { return image_; }
  // A new size keeps nothing: the surface is refilled with its back colour.
  void Resize(QSize size);
  // Font points become this many pixels per inch from the next glyph on (a window
  // moved to a screen of another density).
  void SetDotsPerInch(double dotsPerInch);
  double DotsPerInch() const { return dpi_; }
  // Replaces the picture (a copy of the desktop, say), scaled to the surface.
  void SetPicture(const QImage& picture);

  // Pixels touched since the last call, and forget them.
  QRect TakeDirtyRect();
  QRect DirtyRect() const { return dirty_; }
  // Told of every pixel rectangle as it is drawn (a window asks for a repaint).
  void SetTouchedCallback(std::function<void(const QRect&)> callback) {
    onTouched_ = std::move(callback);
  }

 private:
  class Painter;
  QPointF ToPixels(float x, float y) const;
  double PixelsPerUnitX() const;
  double PixelsPerUnitY() const;
  void UpdateFont();
  void Touch(const QRectF& pixels);
  void Fill(Color c);

  QImage image_;
  double dpi_;
  Antialiasing antialiasing_;
  QFont font_;
  QRect dirty_;
  std::function<void(const QRect&)> onTouched_;
};

}  // namespace orvi
