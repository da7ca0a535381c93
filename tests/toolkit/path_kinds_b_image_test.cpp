// SPDX-License-Identifier: MIT
// Glyph trails on the image surface: every glyph the figure prints has a shape of
// its own at every size the figure uses, and a trail paints those shapes where the
// figure's own measures put them.
#include <gtest/gtest.h>

#include <ostream>

#include <QColor>
#include <QImage>
#include <cmath>
#include <vector>

#include "engine/figure.h"
#include "engine/figure_context.h"
#include "figures/figure_table.h"
#include "toolkit/image_surface.h"
#include "toolkit/symbol_font.h"
#include "trace/scripted_random.h"

namespace orvi {
namespace {

constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kRed = Rgb(255, 0, 0);

// The five stars, then the seven direction glyphs.
constexpr std::uint8_t kTrailGlyphs[] = {0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xD1,
                                         0xCD, 0x9A, 0xCB, 0x9B, 0xD0, 0xD4};
// A code the figures never print: the surface shows a box for it.
constexpr std::uint8_t kNoGlyph = 0x41;

// The symbol face, as the engine sets it up, on a white background.
ImageSurface GlyphSurface(QSize size) {
  ImageSurface s(size);
  s.SetFontName(kSymbolFaceName);
  s.SetBackColor(kWhite);
  s.SetForeColor(kRed);
  return s;
}

int Ink(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) != QColor(Qt::white);
  }
  return n;
}

QImage Printed(ImageSurface& s, std::uint8_t code) {
  s.Cls();
  s.SetCurrentX(100);
  s.SetCurrentY(100);
  s.PrintText(code);
  return s.image().copy();
}

struct SurfaceCase {
  const char* name;
  int width, height;
  float points;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class TrailGlyphs : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(TrailGlyphs, EachMeasuresAndPaintsItsOwnShape) {
  const SurfaceCase p = GetParam();
  ImageSurface s = GlyphSurface(QSize(p.width, p.height));
  s.SetFontSize(p.points);
  const QImage box = Printed(s, kNoGlyph);
  std::vector<QImage> shapes;
  for (std::uint8_t code : kTrailGlyphs) {
    EXPECT_GT(s.TextWidth(code), 0) << int{code};
    EXPECT_GT(s.TextHeight(code), 0) << int{code};
    shapes.push_back(Printed(s, code));
    EXPECT_GT(Ink(shapes.back()), 0) << int{code};
    EXPECT_NE(shapes.back(), box) << int{code};
  }
  // A face without these glyphs would print one replacement shape for all twelve.
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      EXPECT_NE(shapes[i], shapes[j]) << int{kTrailGlyphs[i]} << " and " << int{kTrailGlyphs[j]};
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TrailGlyphs,
                         ::testing::Values(SurfaceCase{"Largest", 475, 475, 28},
                                           SurfaceCase{"LargestFullHd", 1920, 1080, 28},
                                           SurfaceCase{"SmallestFullScreen", 1920, 1080, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

// At the preview's smallest size the glyphs are a few pixels across: each must still
// measure and paint, though two may then share a shape.
TEST(TrailGlyphsInPreview, EachMeasuresAndPaintsAtTheSmallestSize) {
  for (QSize size : {QSize(152, 112), QSize(320, 240)}) {
    ImageSurface s = GlyphSurface(size);
    s.SetFontSize(static_cast<float>(14.0 / 3));
    for (std::uint8_t code : kTrailGlyphs) {
      EXPECT_GT(s.TextWidth(code), 0) << int{code};
      EXPECT_GT(s.TextHeight(code), 0) << int{code};
      EXPECT_GT(Ink(Printed(s, code)), 0) << int{code} << " on " << size.width();
    }
  }
}

FigureContext Path(int fromX, int fromY, int toX, int toY) {
  return PathFigure(fromX, fromY, toX, toY, kRed);
}

void DrawGlyphTrail(ImageSurface& s, FigureContext& ctx, std::int16_t divisor,
                    std::vector<double> draws) {
  ScriptedRandom random(std::move(draws));
  CurveControls curve;
  FigureServices services{random, curve};
  StandardFigures()[6](s, ctx, divisor, services);
}

// Rows of the image that hold ink, grouped into runs of touching rows.
struct InkRun {
  int top, bottom;
  double centreX;
};
std::vector<InkRun> InkRuns(const QImage& image) {
  std::vector<InkRun> runs;
  bool inRun = false;
  long sumX = 0, count = 0;
  for (int y = 0; y < image.height(); ++y) {
    long rowSum = 0, rowCount = 0;
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != QColor(Qt::white)) {
        rowSum += x;
        ++rowCount;
      }
    }
    if (rowCount > 0 && !inRun) {
      runs.push_back({y, y, 0});
      sumX = count = 0;
    }
    if (rowCount > 0) {
      runs.back().bottom = y;
      sumX += rowSum;
      count += rowCount;
      runs.back().centreX = static_cast<double>(sumX) / count;
    }
    inRun = rowCount > 0;
  }
  return runs;
}

TEST(GlyphTrailImage, ColumnOfSeparateStarsCentredOnTheVerticalPath) {
  ImageSurface s = GlyphSurface(QSize(475, 475));
  FigureContext ctx = Path(200, 50, 200, 450);
  // Size 28, the black star.
  DrawGlyphTrail(s, ctx, 1, {0.99, 2.5 / 6});
  const float w = s.TextWidth(0xAB), h = s.TextHeight(0xAB);
  const int count = static_cast<int>(std::nearbyint(1 + 400 / static_cast<double>(h)));
  const QImage star = Printed(s, 0xAB);
  const int starInk = Ink(star);

  s.Cls();
  ctx = Path(200, 50, 200, 450);
  DrawGlyphTrail(s, ctx, 1, {0.99, 2.5 / 6});
  const auto runs = InkRuns(s.image());
  // Stacked a full line height apart, the stars' ink never touches.
  ASSERT_EQ(static_cast<int>(runs.size()), count);
  for (const InkRun& run : runs) EXPECT_NEAR(run.centreX, 200, 2.0);
  // The first glyph's line box is centred on the from-point.
  EXPECT_LT(runs.front().top, 50);
  EXPECT_GT(runs.front().bottom, 50);
  EXPECT_NEAR(Ink(s.image()), count * starInk, count * starInk / 10);
  EXPECT_EQ(ctx.toX, static_cast<int>(std::nearbyint(200 - w / 2)));
  EXPECT_EQ(ctx.toY, static_cast<int>(std::nearbyint(50 - h / 2 + count * h)));
}

TEST(GlyphTrailImage, SmallestPreviewTrailPaintsAlongItsPath) {
  ImageSurface s = GlyphSurface(QSize(152, 112));
  FigureContext ctx = Path(50, 300, 400, 300);
  // Size 14/3, the direction glyph of a path straight to the right.
  DrawGlyphTrail(s, ctx, 3, {0.0, 0.0});
  EXPECT_EQ(s.FontSize(), static_cast<float>(14.0 / 3));
  const QImage& image = s.image();
  int left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == QColor(Qt::white)) continue;
      // Every glyph sits on the line y = 300 (70.7 pixels down), a line high.
      EXPECT_NEAR(y, 300 * 112 / 475.0, s.TextHeight(0x9B) * 112 / 475.0) << x << "," << y;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  // From the first glyph, centred on x = 50, to about the to-point.
  EXPECT_NEAR(left, 50 * 152 / 475.0, 4);
  EXPECT_NEAR(right, 400 * 152 / 475.0, 8);
}

}  // namespace
}  // namespace orvi
