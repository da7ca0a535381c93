// SPDX-License-Identifier: MIT
// The drawing clock counts the thread's CPU time inside each step (the figure and
// the clear before it), never what the event loop spends between steps, and
// reports running totals.
#include "host/draw_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/simulated_platform.h"
#include "settings/memory_store.h"
#include "trace/recording_surface.h"

namespace orvi {
namespace {

using namespace std::chrono_literals;

constexpr auto kFigureTime = 2ms;
constexpr auto kClearTime = 3ms;
constexpr auto kBetweenSteps = 10ms;  // the event loop's share, not the drawing's

// Busy for `cpu` of this thread's CPU time, as drawing is.
void Spin(std::chrono::nanoseconds cpu) {
  const auto until = ThreadCpuTime() + cpu;
  while (ThreadCpuTime() < until) {
  }
}

class SlowClears final : public RecordingSurface {
 public:
  SlowClears() : RecordingSurface([](const std::string&) {}) {}
  void Cls() override {
    Spin(kClearTime);
    RecordingSurface::Cls();
  }
};

void SlowFigure(Surface&, FigureContext&, std::int16_t, FigureServices&) { Spin(kFigureTime); }

TEST(DrawClock, CountsTheStepsDrawingAndClearsButNotTheTimeBetweenThem) {
  // A clear after the tenth figure; after the twentieth the window is gone.
  constexpr int kFigures = 20;
  SimulatedPlatform platform(kFigures);
  MemoryStore store;
  store.Set(kAppName, kSectionName, "ClearFreq", "10");
  ModuleState state{};
  Mt64Random random;
  CurveControls curve{};
  FigureTable slow;
  slow.fill(&SlowFigure);
  FigureStartCounter counter(platform);
  EngineServices services{platform, store, state, random, curve, slow, &counter};

  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  DrawClock clock(out, 10);
  SlowClears surface;
  surface.SetHwnd(1);
  Drawing drawing(surface, 1, services);
  drawing.Start();
  for (int i = 0; i < kFigures; ++i) {
    ASSERT_FALSE(clock.Step(drawing).windowGone);
    Spin(kBetweenSteps);
  }
  platform.CloseWindow();
  EXPECT_TRUE(clock.Step(drawing).windowGone);

  EXPECT_EQ(clock.Figures(), static_cast<std::uint64_t>(kFigures))
      << "a step that found the window gone drew no figure";
  const auto drawn = kFigures * kFigureTime + kClearTime;
  EXPECT_GE(clock.Drawing(), drawn);
  // Far less than the time between steps would add.
  EXPECT_LT(clock.Drawing(), drawn + kFigures * kBetweenSteps / 2);

  std::rewind(out);
  std::vector<std::string> lines;
  char buf[200];
  while (std::fgets(buf, sizeof buf, out)) lines.emplace_back(buf);
  std::fclose(out);
  ASSERT_EQ(lines.size(), 2u);
  unsigned long long figures[2];
  long long drawUs[2], cpuUs[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(std::sscanf(lines[static_cast<std::size_t>(i)].c_str(),
                          "draw-clock figures=%llu draw_us=%lld cpu_us=%lld", &figures[i],
                          &drawUs[i], &cpuUs[i]),
              3)
        << lines[static_cast<std::size_t>(i)];
  }
  EXPECT_EQ(figures[0], 10u);
  EXPECT_EQ(figures[1], 20u);
  EXPECT_GE(drawUs[0], 10 * 2000);
  EXPECT_GE(drawUs[1] - drawUs[0], 10 * 2000 + 3000);  // with the clear
  // The process's CPU holds the drawing and the time between steps alike.
  EXPECT_GE(cpuUs[1] - cpuUs[0], 10 * (2000 + 10000));
}

}  // namespace
}  // namespace orvi
