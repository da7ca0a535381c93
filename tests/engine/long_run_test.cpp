// SPDX-License-Identifier: MIT
// Long runs of the engine over all twelve kinds: every call that reaches the
// surface stays sane (finite numbers, real colours, pens at least one pixel), each
// connected figure starts where the previous one left the pen, and the curve kinds
// leave their control points on the curve they drew.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "engine/simulated_platform.h"
#include "figures/figure_table.h"
#include "settings/memory_store.h"
#include "support/trace_support.h"

namespace orvi {
namespace {

// Far outside the canvas, but a figure that strays this far has gone wrong.
constexpr float kReach = 2000;

bool Sane(float v) { return std::isfinite(v) && std::fabs(v) < kReach; }

class RefereeSurface final : public Surface {
 public:
  void Line(float x1, float y1, float x2, float y2, Color c) override {
    Point(x1, y1);
    Point(x2, y2);
    Colour(c);
    MoveCurrentPoint(x2, y2);
  }
  void LineBox(float x1, float y1, float x2, float y2, Color c) override {
    Point(x1, y1);
    Point(x2, y2);
    Colour(c);
    MoveCurrentPoint(x2, y2);
  }
  void LineTo(float x, float y) override {
    Point(x, y);
    MoveCurrentPoint(x, y);
  }
  void LineStep(float dx, float dy) override {
    Point(CurrentX() + dx, CurrentY() + dy);
    MoveCurrentPoint(CurrentX() + dx, CurrentY() + dy);
  }
  void Circle(float x, float y, float radius, Color c) override {
    Point(x, y);
    EXPECT_TRUE(std::isfinite(radius) && radius >= 0 && radius < kReach) << radius;
    Colour(c);
    MoveCurrentPoint(x, y);
  }
  void PrintText(std::uint8_t) override { Point(CurrentX(), CurrentY()); }
  float TextWidth(std::uint8_t) override { return static_cast<float>(FontSize() * 0.8); }
  float TextHeight(std::uint8_t) override { return static_cast<float>(FontSize() * 1.5); }
  void Cls() override { MoveCurrentPoint(0, 0); }

  void SetForeColor(Color c) override {
    Colour(c);
    Surface::SetForeColor(c);
  }
  void SetFillColor(Color c) override {
    Colour(c);
    Surface::SetFillColor(c);
  }
  void SetDrawWidth(float w) override {
    EXPECT_TRUE(std::isfinite(w) && w < 100) << w;
    Surface::SetDrawWidth(w);
    EXPECT_GE(DrawWidth(), 1);
  }
  void SetCurrentX(float x) override {
    EXPECT_TRUE(Sane(x)) << x;
    Surface::SetCurrentX(x);
  }
  void SetCurrentY(float y) override {
    EXPECT_TRUE(Sane(y)) << y;
    Surface::SetCurrentY(y);
  }
  void SetFontSize(float points) override {
    EXPECT_TRUE(std::isfinite(points) && points > 0) << points;
    Surface::SetFontSize(points);
  }

  long calls = 0;

 private:
  void Point(float x, float y) {
    ++calls;
    EXPECT_TRUE(Sane(x) && Sane(y)) << x << ", " << y;
  }
  void Colour(Color c) { EXPECT_LT(c, 1u << 24); }
};

class LongRunObserver final : public EngineObserver {
 public:
  LongRunObserver(SimulatedPlatform& platform, const CurveControls& curve, bool connected)
      : platform_(platform), curve_(curve), connected_(connected) {}

  void OnSlotKinds(const SlotKindTable&) override { freshStart_ = true; }

  void OnFigure(int, int kind, const FigureContext& ctx) override {
    platform_.FigureStarted();
    ASSERT_GE(kind, 1);
    ASSERT_LE(kind, 12);
    ++kinds[static_cast<std::size_t>(kind - 1)];
    if (connected_ && !freshStart_) {
      EXPECT_EQ(ctx.fromX, penX_);
      EXPECT_EQ(ctx.fromY, penY_);
    }
    freshStart_ = false;
    ctx_ = &ctx;
    kind_ = kind;
    fromX_ = ctx.fromX;
    fromY_ = ctx.fromY;
    toX_ = ctx.toX;
    toY_ = ctx.toY;
  }

  // The figure has drawn: what it left behind.
  void OnWait(std::int32_t) override {
    ASSERT_NE(ctx_, nullptr);
    penX_ = ctx_->toX;
    penY_ = ctx_->toY;
    if (kind_ == 11 || kind_ == 12) {
      // The main curve, whatever the leaves borrowed.
      EXPECT_EQ(curve_.ControlX[0], fromX_);
      EXPECT_EQ(curve_.ControlY[0], fromY_);
      EXPECT_EQ(curve_.ControlX[3], toX_);
      EXPECT_EQ(curve_.ControlY[3], toY_);
    }
    if (kind_ == 8) {
      // The last section of a garland ends on the to-point up to rounding.
      EXPECT_NEAR(curve_.ControlX[3], toX_, 1e-3);
      EXPECT_NEAR(curve_.ControlY[3], toY_, 1e-3);
    }
    if (kind_ >= 8 && kind_ != 9 && kind_ != 10) {
      for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(std::fmod(curve_.ControlX[i], 5.0f), 0);
        EXPECT_LE(curve_.ControlY[i], 470);
      }
    }
  }

  std::array<int, 12> kinds{};

 private:
  SimulatedPlatform& platform_;
  const CurveControls& curve_;
  bool connected_;
  bool freshStart_ = true;
  const FigureContext* ctx_ = nullptr;
  int kind_ = 0;
  std::int16_t fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;
  std::int16_t penX_ = 0, penY_ = 0;
};

struct RunCase {
  std::uint64_t seed;
  std::string style;
  std::int16_t divisor;
  bool connected;
  std::string clearFreq;
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << "seed " << c.seed << " style " << c.style << " divisor " << c.divisor
      << (c.connected ? " connected" : "") << " clear " << c.clearFreq;
}

class LongRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(LongRun, FiveThousandFiguresOverAllKinds) {
  const RunCase c = GetParam();
  constexpr std::uint64_t kFigures = 5000;
  MemoryStore store;
  store.Set(kAppName, kSectionName, "Style", c.style);
  store.Set(kAppName, kSectionName, "Connected", c.connected ? "1" : "0");
  store.Set(kAppName, kSectionName, "ClearFreq", c.clearFreq);
  SimulatedPlatform platform(kFigures, 0, c.seed);
  ModuleState state{};
  Mt64Random random;
  CurveControls curve{};
  LongRunObserver observer(platform, curve, c.connected);
  RefereeSurface surface;
  surface.SetHwnd(1);
  EngineServices services{platform, store, state, random, curve, StandardFigures(), &observer};
  RunSimulated(surface, c.divisor, services, platform);

  EXPECT_EQ(platform.FiguresStarted(), kFigures);
  // Without clears the table is shuffled once, and a style that weights only a few
  // slots sees only the kinds those slots hold.
  if (c.style == "1" || c.clearFreq != "0") {
    for (int k = 0; k < 12; ++k) EXPECT_GT(observer.kinds[k], 0) << "kind " << k + 1;
  }
  EXPECT_GT(surface.calls, static_cast<long>(kFigures));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LongRun,
    ::testing::Values(RunCase{1, "1", 1, true, "0"}, RunCase{2, "1", 3, false, "25"},
                      RunCase{3, "5", 1, true, "10"}, RunCase{4, "2", 1, true, "7"},
                      RunCase{5, "3", 3, true, "0"}, RunCase{6, "4", 1, false, "3"},
                      RunCase{2026, "1", 1, true, "50"}, RunCase{77, "5", 3, false, "1"}));

// The same run through orvi-trace twice gives the same lines: nothing a figure
// does depends on memory left over from an earlier run.
TEST(LongRunTrace, EngineTraceRepeatsAndEnds) {
  const std::vector<std::string> args{"engine",      "--figures", "1500",       "--seed",
                                      "9",           "--set",     "Style=1",    "--set",
                                      "Connected=1", "--set",     "ClearFreq=0"};
  const testing::TraceResult a = testing::RunTrace(args);
  const testing::TraceResult b = testing::RunTrace(args);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(testing::LinesStartingWith(a, "Figure").size(), 1500u);
  EXPECT_EQ(a.lines.back().rfind("End figureCount=1500 ", 0), 0u) << a.lines.back();
}

}  // namespace
}  // namespace orvi
