// SPDX-License-Identifier: MIT
// A Surface that draws into a QImage with QPainter, its own or one it is given (a
// window's buffer). The logical scale maps each axis of the image on its own; pen
// widths are whole pixels; glyph codes of the symbol font are drawn with a free
// font that covers the same glyphs. The image is kept, so a window repaints from
// it, and the surface remembers which pixels the drawing since the last repaint
// touched, as a few rectangles.
#pragma once

#include <QBrush>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/pen_spans.h"
#include "engine/surface.h"
#include "engine/symbol_glyphs.h"

class QPainter;

namespace orvi {

enum class Antialiasing { Off, On };

// The one-pixel pen patterns of the draw styles, in pixels: dash, gap, ...
QList<qreal> DashPattern(DrawStyle style);
// The pen of the shapes: wide pens end and join round, one-pixel pens carry the
// draw style's dashes.
QPen ShapePen(Color color, int width, DrawStyle style);

class ImageSurface : public Surface {
 public:
  // At most this many rectangles of touched pixels; more are merged.
  static constexpr int kMaxDirtyRects = 4;

  // size in pixels; dotsPerInch turns font points into pixels.
  explicit ImageSurface(QSize size, double dotsPerInch = 96.0,
                        Antialiasing antialiasing = Antialiasing::Off);
  ~ImageSurface() override;
  ImageSurface(ImageSurface&& other) noexcept;
  ImageSurface& operator=(ImageSurface&&) = delete;

  void Line(float x1, float y1, float x2, float y2, Color color) override;
  void LineBox(float x1, float y1, float x2, float y2, Color color) override;
  void LineTo(float x, float y) override;
  void LineStep(float dx, float dy) override;
  void Circle(float x, float y, float radius, Color color) override;
  void PrintText(std::uint8_t glyph) override;
  float TextWidth(std::uint8_t glyph) override;
  float TextHeight(std::uint8_t glyph) override;

  void SetScaleWidth(float w) override;
  void SetScaleHeight(float h) override;
  void SetFontSize(float points) override;
  void SetFontName(const std::string& name) override;

  // The picture as drawn so far. Reading it ends the painting in progress, so the
  // pixels are complete; the next drawing call starts a new painter.
  const QImage& image() const;
  // A new size keeps nothing: the surface is refilled with its back colour.
  void Resize(QSize size);
  // From now on draws into the caller's image, which must outlive its use here and
  // keep its size and format until the next Resize, UseImage or UseOwnImage. Its
  // pixels are kept; the whole image counts as touched. Null goes back to an image
  // of the surface's own, refilled with the back colour.
  void UseImage(QImage* target);
  // As Resize, but into the caller's image of the new size, as UseImage takes it.
  void ResizeInto(QImage* target);
  // Font points become this many pixels per inch from the next glyph on (a window
  // moved to a screen of another density).
  void SetDotsPerInch(double dotsPerInch);
  double DotsPerInch() const { return dpi_; }
  // Moves the picture into the caller's image (a window's buffer), which then is
  // the only copy: same size, 32-bit RGB (or premultiplied ARGB, which opaque
  // drawing fills alike), the surface's density, alive until
  // MoveOut. Nothing counts as touched. False, and nothing changes, otherwise.
  bool MoveInto(QImage* target);
  // Back to an image of the surface's own, with the picture as it is.
  void MoveOut();
  bool InCallersImage() const { return target_ != &own_; }
  // Whether the drawing goes into this image. Unlike image(), the painting in
  // progress goes on: where nobody else paints the image (memory the surface
  // shares with the display server, say), the painter is kept from figure to
  // figure, since each drawing call reaches the pixels before it returns.
  bool DrawsInto(const QImage& image) const { return target_ == &image; }
  // Replaces the picture (a copy of the desktop, say), scaled to the surface.
  void SetPicture(const QImage& picture);
  // The picture becomes the surface's own image, at the picture's size; no pixel
  // is copied when the caller hands over its only reference. The whole image counts
  // as touched.
  void AdoptPicture(QImage picture);

  // The rectangles touched since the last call (at most kMaxDirtyRects, in pixels
  // of the image), and forget them.
  std::vector<QRect> TakeDirtyRects();
  // Their bounding rectangle, and forget them.
  QRect TakeDirtyRect();
  // Told once each time the surface goes from clean to touched (a window then
  // schedules one repaint for what the drawing up to the next yield touches).
  void SetDirtyCallback(std::function<void()> callback) { onDirty_ = std::move(callback); }

 private:
  // The tables of a face that glyph extents come from, shared by its sizes.
  struct FaceTables {
    QByteArray head, hhea, hmtx, os2;
    FontTables View() const;
  };
  // Extents are whole pixels, as on the GDI surface.
  struct Glyph {
    QString text;
    int advance = 0;
    bool known = false;
  };
  struct FontEntry {
    std::string name;
    float points = 0;
    int pixelsPerEm = 1;
    QFont font;
    QRawFont raw;
    // The face's tables that extents come from, when it has them.
    std::shared_ptr<const FaceTables> tables;
    int ascent = 0;
    int height = 0;
    std::array<Glyph, 256> glyphs;
  };
  enum class Stroke { Shape, Text };

  QPointF ToPixels(float x, float y) const;
  double PixelsPerUnitX() const;
  double PixelsPerUnitY() const;
  // The surface draws into `target` from now on (Rescale follows).
  void Retarget(QImage* target);
  // After the target or the scale changed: the pixels per unit and the target's
  // size, which every drawing call needs.
  void Rescale();
  void UpdateFont();
  FontEntry& CurrentFont();
  const Glyph& GlyphOf(std::uint8_t code);
  QPainter& Painter();
  void EndPainting() const;
  void UsePen(Stroke stroke, Color color);
  void UseFill();
  // Wide pens draw the runs of pixels that the GDI surface draws too.
  bool SpansForWidePen() const;
  void FillSpans(Color color);
  void StrokeLine(QPointF a, QPointF b, Color color);
  void Touch(const QRectF& pixels);
  void AddDirty(const QRect& r);
  void Fill(Color c) override;
  void SetDensity(QImage& image) const;

  QImage own_;
  QImage* target_ = &own_;
  // The own image just after it moved into the caller's, until the next drawing.
  QImage moved_;
  double dpi_;
  Antialiasing antialiasing_;
  int width_ = 1, height_ = 1;
  double perUnitX_ = 0, perUnitY_ = 0;
  // The painter stays open between calls; image() and everything that replaces
  // the pixels end it. Its pen, brush, font and hints are set only when they change.
  mutable std::unique_ptr<QPainter> painter_;
  struct PenKey {
    Stroke stroke;
    Color color;
    int width;
    DrawStyle style;
    bool operator==(const PenKey&) const = default;
  };
  struct BrushKey {
    FillStyle style;
    Color color;
    bool operator==(const BrushKey&) const = default;
  };
  std::optional<PenKey> pen_;
  std::optional<BrushKey> brush_;
  const FontEntry* painterFont_ = nullptr;
  std::optional<bool> smooth_;
  // Fonts by name and size, each with the metrics and text of the glyphs used.
  std::vector<std::unique_ptr<FontEntry>> fonts_;
  // By family, null for a face without them; kept while the fonts come and go.
  std::map<QString, std::shared_ptr<const FaceTables>> faceTables_;
  FontEntry* font_ = nullptr;
  std::vector<QRect> dirty_;
  std::function<void()> onDirty_;
  std::vector<PixelSpan> spans_;
};

}  // namespace orvi
