// SPDX-License-Identifier: MIT
// The rules a surface without a rasteriser of its own (the page's canvas) draws
// and measures by, held against the image surface that is their reference: the
// pixels of a one-pixel pen's lines, and glyph extents read from the font file.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/font_file.h"
#include "engine/pen_spans.h"
#include "toolkit/image_surface.h"

namespace orvi {
namespace {

constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kBlack = Rgb(0, 0, 0);

// The pixels the runs cover, black on white.
QImage Painted(const std::vector<PixelSpan>& spans, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (const PixelSpan& s : spans) {
    for (int x = s.x0; x < s.x1; ++x) image.setPixel(x, s.y, qRgb(0, 0, 0));
  }
  return image;
}

// Where two pictures differ, for the failure's message.
std::string FirstDifference(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) {
        return std::to_string(x) + "," + std::to_string(y) +
               (a.pixel(x, y) == qRgb(0, 0, 0) ? " image only" : " runs only");
      }
    }
  }
  return {};
}

TEST(CanvasRules, ThinLinesCoverTheImageSurfacesPixelsInEveryStyleAndDirection) {
  // One pixel per unit; segments of every slope, some far off the picture, some a
  // point, and the axis-aligned and diagonal ones whose rounding is on an edge.
  const QSize size(101, 67);
  struct Segment {
    int ax, ay, bx, by;
  };
  std::vector<Segment> segments = {{10, 10, 90, 10},     {90, 20, 10, 20},    {50, 0, 50, 66},
                                   {50, 66, 50, 0},      {0, 0, 66, 66},      {66, 0, 0, 66},
                                   {20, 30, 20, 30},     {-500, 40, 600, 45}, {30, -300, 33, 400},
                                   {-40, -40, 140, 100}, {5, 60, 95, 59}};
  std::mt19937 random(20261231);
  std::uniform_int_distribution<int> x(-30, 130), y(-30, 97), near(-4, 4);
  for (int i = 0; i < 300; ++i) {
    const int ax = x(random), ay = y(random);
    // Short ones too, where a step's rounding shows the most.
    if (i % 3 == 0) {
      segments.push_back({ax, ay, ax + near(random), ay + near(random)});
    } else {
      segments.push_back({ax, ay, x(random), y(random)});
    }
  }
  for (DrawStyle style : {DrawStyle::Solid, DrawStyle::Dash, DrawStyle::Dot, DrawStyle::DashDot,
                          DrawStyle::DashDotDot}) {
    for (const Segment& s : segments) {
      ImageSurface image(size);
      image.SetScaleWidth(static_cast<float>(size.width()));
      image.SetScaleHeight(static_cast<float>(size.height()));
      image.SetBackColor(kWhite);
      image.SetDrawWidth(1);
      image.SetDrawStyle(style);
      image.Line(static_cast<float>(s.ax), static_cast<float>(s.ay), static_cast<float>(s.bx),
                 static_cast<float>(s.by), kBlack);
      std::vector<PixelSpan> spans;
      ThinLineSpans(s.ax, s.ay, s.bx, s.by, style == DrawStyle::Solid, ThinPenDashes(style),
                    size.width(), size.height(), spans);
      const QImage reference = image.image().convertToFormat(QImage::Format_RGB32);
      const QImage runs = Painted(spans, size);
      EXPECT_EQ(reference, runs) << "style " << static_cast<int>(style) << ", " << s.ax << ","
                                 << s.ay << " to " << s.bx << "," << s.by << ": "
                                 << FirstDifference(reference, runs);
    }
  }
}

// A one-pixel solid pen on an image of one pixel per unit, black on white, its
// fill grey when `filled`.
ImageSurface ThinPen(QSize size, bool filled) {
  ImageSurface image(size);
  image.SetScaleWidth(static_cast<float>(size.width()));
  image.SetScaleHeight(static_cast<float>(size.height()));
  image.SetBackColor(kWhite);
  image.SetDrawWidth(1);
  image.SetFillStyle(filled ? FillStyle::Solid : FillStyle::Transparent);
  image.SetFillColor(Rgb(128, 128, 128));
  return image;
}

// The image's picture against the runs, the inside filled grey before the outline.
void ExpectRunsOf(const ImageSurface& image, const std::vector<PixelSpan>& outline,
                  const std::vector<PixelSpan>& inside, const std::string& what) {
  QImage runs = Painted(outline, image.image().size());
  for (const PixelSpan& s : inside) {
    for (int px = s.x0; px < s.x1; ++px) {
      if (runs.pixel(px, s.y) != qRgb(0, 0, 0)) runs.setPixel(px, s.y, qRgb(128, 128, 128));
    }
  }
  const QImage reference = image.image().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(reference, runs) << what << ": " << FirstDifference(reference, runs);
}

TEST(CanvasRules, ThinRingsAndTheirInsidesCoverTheImageSurfacesPixels) {
  const QSize size(101, 67);
  struct Ring {
    int cx, cy, r;
  };
  // Small and large, whole and cut by every edge of the picture.
  std::vector<Ring> rings = {{50, 33, 0}, {50, 33, 1},  {50, 33, 2},   {50, 33, 3},  {50, 33, 30},
                             {0, 0, 20},  {100, 66, 9}, {50, -10, 15}, {-5, 30, 12}, {50, 33, 80}};
  std::mt19937 random(31122026);
  std::uniform_int_distribution<int> x(-20, 120), y(-20, 86), r(1, 45);
  for (int i = 0; i < 120; ++i) rings.push_back({x(random), y(random), r(random)});
  for (bool filled : {false, true}) {
    for (const Ring& ring : rings) {
      ImageSurface image = ThinPen(size, filled);
      image.Circle(static_cast<float>(ring.cx), static_cast<float>(ring.cy),
                   static_cast<float>(ring.r), kBlack);
      std::vector<PixelSpan> outline, inside;
      ThinRingSpans(ring.cx, ring.cy, ring.r, size.width(), size.height(), outline,
                    filled ? &inside : nullptr);
      ExpectRunsOf(image, outline, inside,
                   (filled ? "filled " : "") + std::to_string(ring.cx) + "," +
                       std::to_string(ring.cy) + " r " + std::to_string(ring.r));
    }
  }
}

TEST(CanvasRules, ThinBoxesAndTheirInsidesCoverTheImageSurfacesPixels) {
  const QSize size(101, 67);
  struct Box {
    int x0, y0, x1, y1;
  };
  // Flat and thin ones and a point, corners in any order, cut by the picture's
  // edges: more than a pixel past the left one, the bottom right corner stays open.
  std::vector<Box> boxes = {
      {10, 10, 60, 40},  {60, 40, 10, 10},   {10, 20, 90, 20},   {30, 5, 30, 60},
      {40, 40, 40, 40},  {10, 10, 11, 11},   {10, 10, 12, 12},   {-20, -5, 50, 80},
      {90, 60, 130, 90}, {-30, -30, -1, -1}, {101, 67, 120, 80}, {-5, 20, 50, 20},
      {-5, 10, 50, 11},  {-1, 10, 50, 30},   {-2, 10, 50, 30},   {10, -5, 50, 30},
      {-3, -3, 50, 30},  {-3, 10, -3, 40},   {5, 66, 99, 67}};
  std::mt19937 random(1231);
  std::uniform_int_distribution<int> x(-20, 120), y(-20, 86);
  for (int i = 0; i < 80; ++i) boxes.push_back({x(random), y(random), x(random), y(random)});
  for (bool filled : {false, true}) {
    for (const Box& box : boxes) {
      ImageSurface image = ThinPen(size, filled);
      image.LineBox(static_cast<float>(box.x0), static_cast<float>(box.y0),
                    static_cast<float>(box.x1), static_cast<float>(box.y1), kBlack);
      std::vector<PixelSpan> outline, inside;
      ThinBoxSpans(box.x0, box.y0, box.x1, box.y1, size.width(), size.height(), outline,
                   filled ? &inside : nullptr);
      ExpectRunsOf(image, outline, inside,
                   (filled ? "filled " : "") + std::to_string(box.x0) + "," +
                       std::to_string(box.y0) + " to " + std::to_string(box.x1) + "," +
                       std::to_string(box.y1));
    }
  }
}

TEST(CanvasRules, GlyphExtentsFromTheFontFileAreTheImageSurfaces) {
  QFile file(ORVI_SYMBOLA_FONT);
  if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "the symbol font is not installed";
  const QByteArray bytes = file.readAll();
  const auto face = ReadFontFile({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                  static_cast<std::size_t>(bytes.size())});
  ASSERT_TRUE(face);
  const std::uint8_t codes[] = {0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xD1,
                                0xCD, 0x9A, 0xCB, 0x9B, 0xD0, 0xD4};
  for (double dpi : {96.0, 120.0, 144.0, 192.0}) {
    // One pixel per unit, so that the extents are the pixels.
    ImageSurface image(QSize(475, 475), dpi);
    image.SetFontName(kSymbolFaceName);
    for (float points : {4.5f, 9.0f, 14.0f, 14.0f / 3, 18.0f, 28.0f, 37.5f, 72.0f}) {
      image.SetFontSize(points);
      const int em = FontPixelsPerEm(points, dpi);
      for (std::uint8_t code : codes) {
        const auto extent = FaceCharacterExtent(*face, SymbolCodeToUnicode(code), em);
        ASSERT_TRUE(extent);
        EXPECT_EQ(image.TextWidth(code), static_cast<float>(extent->advance))
            << points << " pt at " << dpi << " dpi, glyph " << int{code};
        EXPECT_EQ(image.TextHeight(code), static_cast<float>(extent->height))
            << points << " pt at " << dpi << " dpi, glyph " << int{code};
      }
    }
  }
}

}  // namespace
}  // namespace orvi
