// SPDX-License-Identifier: MIT
// Kinds 2, 3 and 5 on the image surface: where their look lives in the pixels
// (inner discs, shaded beads and boxes, inset boxes, the stroke's pen width).
#include <gtest/gtest.h>

#include <QColor>
#include <vector>

#include "engine/engine.h"
#include "engine/figure.h"
#include "figures/figure_table.h"
#include "toolkit/image_surface.h"
#include "trace/scripted_random.h"

namespace orvi {
namespace {

constexpr Color kWhite = Rgb(255, 255, 255);

QColor Q(int r, int g, int b) { return QColor(r, g, b); }

// A 475 x 475 pixel surface, one pixel per unit, on white; each figure drawn as the
// engine draws it, after the engine's reset of the pen and fill.
class PathKindsImage : public ::testing::Test {
 protected:
  PathKindsImage() : s_(QSize(475, 475)) { s_.SetBackColor(kWhite); }

  void Draw(int kind, int fromX, int fromY, int toX, int toY, Color color,
            std::vector<double> draws, std::int16_t divisor = 1) {
    FigureContext ctx = PathFigure(fromX, fromY, toX, toY, color);
    ResetSurfaceForFigure(s_, color);
    ScriptedRandom random(std::move(draws));
    CurveControls curve;
    FigureServices services{random, curve};
    StandardFigures()[static_cast<std::size_t>(kind - 1)](s_, ctx, divisor, services);
  }
  QColor At(int x, int y) const { return s_.image().pixelColor(x, y); }
  int LitInColumn(int x) const {
    int n = 0;
    for (int y = 0; y < s_.image().height(); ++y) n += At(x, y) != Q(255, 255, 255);
    return n;
  }

  ImageSurface s_;
};

TEST_F(PathKindsImage, OrnamentedBeadsCarryAnInnerDisc) {
  // Radius 11, inner radius 6, second colour blue; beads at x = 100, 127, 155, 182.
  Draw(2, 100, 100, 170, 100, Rgb(255, 0, 0), {0.99, 17.5 / 23, 0.0, 0.0, 0.999});
  for (int x : {100, 127, 155, 182}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(At(x, 100), Q(0, 0, 255));
    EXPECT_EQ(At(x + 3, 100 - 3), Q(0, 0, 255));
    EXPECT_EQ(At(x + 8, 100), Q(255, 0, 0));
    EXPECT_EQ(At(x, 100 + 8), Q(255, 0, 0));
    EXPECT_EQ(At(x, 100 - 13), Q(255, 255, 255));
  }
  EXPECT_EQ(At(113, 100), Q(255, 255, 255));  // the half-radius gap between beads
}

TEST_F(PathKindsImage, ShadedBeadsChangeColourBeadByBead) {
  // From (200, 3, 0) toward (255, 0, 128) over four beads.
  Draw(2, 100, 100, 170, 100, Rgb(200, 3, 0), {0.99, 6.5 / 23, 0.999, 0.0, 0.5});
  const QColor shades[] = {Q(200, 3, 0), Q(213, 3, 32), Q(226, 3, 64), Q(239, 3, 96)};
  const int xs[] = {100, 127, 155, 182};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(At(xs[k], 100), shades[k]) << "bead " << k + 1;
    EXPECT_EQ(At(xs[k] + 9, 100), shades[k]) << "bead " << k + 1;
  }
}

TEST_F(PathKindsImage, ShadedBoxesAreEachOneColourOutlineAndFill) {
  // Three 23-unit boxes; (10, 20, 30) toward (255, 0, 128), steps 81, -6, 33.
  Draw(3, 100, 100, 169, 169, Rgb(10, 20, 30), {1.5 / 95, 0.75, 0.999, 0.0, 0.5});
  const QColor shades[] = {Q(10, 20, 30), Q(91, 14, 63), Q(172, 8, 96)};
  for (int i = 0; i < 3; ++i) {
    const int corner = 100 + 23 * i;
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(At(corner + 11, corner + 11), shades[i]);  // fill
    EXPECT_EQ(At(corner + 11, corner + 1), shades[i]);   // just inside the top edge
    EXPECT_EQ(At(corner + 1, corner + 11), shades[i]);   // and the left edge
  }
  // The chain is a staircase: beside the diagonal the canvas stays blank.
  EXPECT_EQ(At(100 + 34, 100 + 11), Q(255, 255, 255));
}

TEST_F(PathKindsImage, InsetBoxesOutlinedInTheSecondColourFilledInTheFirst) {
  // Two 20-unit boxes; insets from 5 to 15 units into each, outlined in green.
  Draw(3, 100, 100, 140, 140, Rgb(255, 0, 0), {0.0, 0.5, 0.0, 0.999, 0.0});
  for (int corner : {100, 120}) {
    SCOPED_TRACE(corner);
    EXPECT_EQ(At(corner + 10, corner + 10), Q(255, 0, 0));  // inset interior
    EXPECT_EQ(At(corner + 5, corner + 10), Q(0, 255, 0));   // inset outline
    EXPECT_EQ(At(corner + 10, corner + 15), Q(0, 255, 0));
    EXPECT_EQ(At(corner + 2, corner + 10), Q(255, 0, 0));  // outer box
  }
}

TEST_F(PathKindsImage, ZigzagPenIsThickFullScreenAndThinInPreviews) {
  // Column 102 crosses the first segment, (100, 200) to (105, 195), once.
  Draw(5, 100, 200, 200, 200, Rgb(0, 0, 0), {}, 3);
  EXPECT_EQ(LitInColumn(102), 1);
  s_.Cls();
  Draw(5, 100, 200, 200, 200, Rgb(0, 0, 0), {}, 1);
  EXPECT_GE(LitInColumn(102), 3);
  EXPECT_LE(LitInColumn(102), 6);
  EXPECT_EQ(At(102, 190), Q(255, 255, 255));
  EXPECT_EQ(At(110, 200), Q(0, 0, 0));  // back on the path
}

}  // namespace
}  // namespace orvi
