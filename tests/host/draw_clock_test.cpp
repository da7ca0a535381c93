// SPDX-License-Identifier: MIT
// The drawing clock counts the figures' drawing and the clears, never the yields
// and waits between them, and reports running totals.
#include "host/draw_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/simulated_platform.h"
#include "settings/memory_store.h"
#include "trace/recording_surface.h"

namespace orvi {
namespace {

using namespace std::chrono_literals;

constexpr auto kFigureTime = 2ms;
constexpr auto kClearTime = 3ms;
constexpr auto kPlatformTime = 10ms;  // each yield and each wait

// The engine's platform, slow where the clock must not look.
class SlowPlatform final : public SimulatedPlatform {
 public:
  using SimulatedPlatform::SimulatedPlatform;
  void Yield() override {
    std::this_thread::sleep_for(kPlatformTime);
    SimulatedPlatform::Yield();
  }
  void WaitForEvents(std::uint32_t ms) override {
    std::this_thread::sleep_for(kPlatformTime);
    SimulatedPlatform::WaitForEvents(ms);
  }
};

class SlowClears final : public RecordingSurface {
 public:
  SlowClears() : RecordingSurface([](const std::string&) {}) {}
  void Cls() override {
    std::this_thread::sleep_for(kClearTime);
    RecordingSurface::Cls();
  }
};

void SlowFigure(Surface&, FigureContext&, std::int16_t, FigureServices&) {
  std::this_thread::sleep_for(kFigureTime);
}

TEST(DrawClock, CountsTheDrawingAndTheClearsButNotTheYieldsAndWaits) {
  // A clear after the tenth figure; after the twentieth the window is gone.
  constexpr int kFigures = 20;
  SlowPlatform platform(kFigures);
  MemoryStore store;
  store.Set(kAppName, kSectionName, "ClearFreq", "10");
  ModuleState state{};
  Mt64Random random;
  CurveControls curve{};
  FigureTable slow;
  slow.fill(&SlowFigure);
  FigureStartCounter counter(platform);
  const EngineServices services{platform, store, state, random, curve, slow, &counter};

  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  DrawClock clock(platform, out, 10);
  SlowClears surface;
  surface.SetHwnd(1);
  EngineServices watched = clock.Watch(services);
  RunDrawing(surface, 1, watched);

  // The observer behind the clock still saw every figure: the run ended on time.
  EXPECT_EQ(platform.FiguresStarted(), static_cast<std::uint64_t>(kFigures));
  EXPECT_EQ(clock.Figures(), static_cast<std::uint64_t>(kFigures));
  const auto drawn = kFigures * kFigureTime + kClearTime;
  EXPECT_GE(clock.Drawing(), drawn);
  // Far less than one more yield or wait per figure would add.
  EXPECT_LT(clock.Drawing(), drawn + kFigures * kPlatformTime / 2);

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
  EXPECT_GT(drawUs[1], drawUs[0]);
  EXPECT_GE(cpuUs[1], cpuUs[0]);
}

}  // namespace
}  // namespace orvi
