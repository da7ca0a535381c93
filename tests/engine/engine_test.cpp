// SPDX-License-Identifier: MIT
// The figure loop: points, pacing, clears, connected lines and the window's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/simulated_platform.h"
#include "figures/figure_table.h"
#include "settings/memory_store.h"
#include "trace/recording_surface.h"

namespace orvi {
namespace {

// A kind that leaves the pen off the grid, to show where the next figure starts.
void NudgePen(Surface& surface, FigureContext& ctx, std::int16_t, FigureServices&) {
  surface.Line(ctx.fromX, ctx.fromY, ctx.toX, ctx.toY, ctx.figureColor);
  // The grid is in steps of 5, so moving an end point on it by 1 and 2 takes it off on both axes,
  // and a start carried over from here can be told from a fresh one.
  ctx.toX = static_cast<std::int16_t>(ctx.toX + 1);
  ctx.toY = static_cast<std::int16_t>(ctx.toY + 2);
}

struct FigureEvent {
  int slot, kind;
  FigureContext ctx;
  std::uint32_t tick;
};

// Keeps what the engine reports, in order. It holds the platform by reference and reads its clock
// at each figure, so the platform has to outlive it.
class Recorder : public EngineObserver {
 public:
  explicit Recorder(SimulatedPlatform& p) : platform_(p) {}
  void OnFigure(int slot, int kind, const FigureContext& ctx) override {
    figures.push_back({slot, kind, ctx, platform_.TickCount()});
    platform_.FigureStarted();
  }
  void OnWait(std::int32_t ms) override { waits.push_back(ms); }
  void OnSlotKinds(const SlotKindTable&) override { ++shuffles; }
  std::vector<FigureEvent> figures;
  std::vector<std::int32_t> waits;
  int shuffles = 0;

 private:
  SimulatedPlatform& platform_;
};

// The platform whose waits a test can step into.
class SteppedPlatform : public SimulatedPlatform {
 public:
  using SimulatedPlatform::SimulatedPlatform;
  std::function<void()> onWait;
  // Counts calls, not the engine's waits: with at most 100 ms to a call, a delay of 1057 ms takes
  // eleven, ten full ones and one of 57.
  int waitCalls = 0;
  void WaitForEvents(std::uint32_t timeoutMs) override {
    ++waitCalls;
    // Runs before the clock moves, so a test's change or close happens at the tick where the wait
    // stood.
    if (onWait) onWait();
    // Events wake the wait early: the clock moves a little at a time.
    AdvanceClock(timeoutMs < 100 ? timeoutMs : 100);
  }
};

// Each Run builds a new platform and recorder and empties the line lists, while the store, the
// module state and the random source carry over to the next Run of the same test. Handlers and the
// draw time must be set before Run, which hands them to the platform it makes.
class EngineTest : public ::testing::Test {
 protected:
  void Set(const std::string& key, const std::string& text) {
    store_.Set(kAppName, kSectionName, key, text);
  }

  // Runs for `figures` figures; the sink sees every surface line.
  void Run(std::uint64_t figures, std::uint64_t seed = 11, bool nudge = false,
           std::uint32_t tick0 = 0) {
    platform_ = std::make_unique<SteppedPlatform>(figures, tick0, seed);
    recorder_ = std::make_unique<Recorder>(*platform_);
    if (onYield_) platform_->SetYieldHandler(onYield_);
    if (onWait_) platform_->onWait = onWait_;
    if (drawTime_) platform_->SetDrawTime(drawTime_);
    lines_.clear();
    clears_.clear();
    RecordingSurface surface([this](const std::string& l) {
      lines_.push_back(l);
      // The number of figures recorded so far says which one the clear followed: 10 means after
      // the tenth and before the eleventh.
      if (l == "Cls") clears_.push_back(recorder_->figures.size());
    });
    surface.SetHwnd(1);
    FigureTable table = nudge ? FigureTable{} : StandardFigures();
    // Every kind draws with NudgePen, so where the pen is left does not depend on which kind a
    // slot holds.
    if (nudge) table.fill(NudgePen);
    EngineServices s{*platform_, store_, state_, random_, curve_, table, recorder_.get()};
    summary_ = RunSimulated(surface, 1, s, *platform_);
  }

  // How many figures had been drawn at each Cls.
  const std::vector<std::size_t>& FiguresAfterClears() const { return clears_; }

  // Refers into the recorder of the last Run, which the next Run destroys; a test that compares
  // two runs has to copy the list first.
  const std::vector<FigureEvent>& figures() const { return recorder_->figures; }

  MemoryStore store_;
  ModuleState state_{};
  Mt64Random random_{0};
  CurveControls curve_{};
  std::unique_ptr<SteppedPlatform> platform_;
  std::unique_ptr<Recorder> recorder_;
  std::vector<std::string> lines_;
  std::vector<std::size_t> clears_;
  std::function<void()> onYield_, onWait_;
  std::uint32_t drawTime_ = 0;
  RunSummary summary_;
};

TEST_F(EngineTest, EveryEndPointLiesAtLeastTenUnitsAwayOnSomeAxis) {
  Set("Connected", "0");
  for (std::uint64_t seed : {1, 2, 3}) {
    Run(3000, seed);
    ASSERT_EQ(figures().size(), 3000u);
    for (const auto& f : figures()) {
      const auto& c = f.ctx;
      // Ten units on one axis are enough, since a line is never shorter than its longer side;
      // hence the distance of at least 10 as well.
      ASSERT_TRUE(std::abs(c.toX - c.fromX) >= 10 || std::abs(c.toY - c.fromY) >= 10);
      ASSERT_GE(c.distance, 10.0f);
      ASSERT_EQ(c.toX % 5, 0);
      ASSERT_LE(c.toY, 470);
      // A vertical line has no finite slope; the context carries 0 for it.
      if (c.toX == c.fromX) {
        ASSERT_EQ(c.slope, 0.0f);
      }
    }
  }
}

TEST_F(EngineTest, ConnectedFiguresStartWhereThePenWasLeftAndAfterAClearOnTheGrid) {
  Set("ClearFreq", "10");
  Run(35, 5, /*nudge=*/true);
  ASSERT_EQ(figures().size(), 35u);
  for (std::size_t i = 1; i < figures().size(); ++i) {
    const auto& prev = figures()[i - 1].ctx;
    const auto& c = figures()[i].ctx;
    // Figures are indexed from 0 here, so index 10 is the first one after the clear that follows
    // the tenth.
    if (i % 10 == 0) {
      // A clear draws a fresh point on the grid, not where the pen was left.
      EXPECT_EQ(c.fromX % 5, 0) << i;
      EXPECT_EQ(c.fromY % 5, 0) << i;
    } else {
      EXPECT_EQ(c.fromX, prev.toX + 1) << i;
      EXPECT_EQ(c.fromY, prev.toY + 2) << i;
    }
  }
  EXPECT_EQ(FiguresAfterClears(), (std::vector<std::size_t>{10, 20, 30}));
  EXPECT_EQ(recorder_->shuffles, 4);  // at the start and at each clear
}

// NudgePen leaves the pen off the grid after every figure, so a start on the grid cannot have been
// carried over.
TEST_F(EngineTest, UnconnectedFiguresDrawAFreshStartPoint) {
  Set("Connected", "0");
  Run(20, 5, /*nudge=*/true);
  for (const auto& f : figures()) {
    EXPECT_EQ(f.ctx.fromX % 5, 0);
    EXPECT_EQ(f.ctx.fromY % 5, 0);
  }
}

TEST_F(EngineTest, NeverClearingKeepsCountingAndALaterCountClearsAfterTheNextFigure) {
  Set("ClearFreq", "000");
  // The dialog changes the count while the 31st figure is on screen.
  onWait_ = [this] {
    if (platform_->FiguresStarted() == 31) state_.ClearAfter = 10;
  };
  // The count starts again at the clear after figure 31, so the next clear falls after 41 and the
  // one after that would need 51 figures.
  Run(45);
  // The count is already past 10: the clear follows that figure.
  EXPECT_EQ(FiguresAfterClears(), (std::vector<std::size_t>{31, 41}));
}

TEST_F(EngineTest, ClearPaintsANewBackgroundUnlessItIsBlack) {
  Set("ClearFreq", "10");
  Run(21);
  int backColors = 0;
  for (const auto& l : lines_) backColors += l.rfind("BackColor ", 0) == 0;
  EXPECT_EQ(backColors, 3);  // set-up and two clears

  // The clear count of 10 is still in the store from the first half; only the background changes.
  Set("Background", "1");
  Run(21);
  backColors = 0;
  for (const auto& l : lines_) backColors += l.rfind("BackColor ", 0) == 0;
  EXPECT_EQ(backColors, 0);
  EXPECT_EQ(FiguresAfterClears().size(), 2u);
}

TEST_F(EngineTest, RandomStyleIsDrawnAgainAtEveryClear) {
  Set("Style", "5");
  Set("ClearFreq", "10");
  std::vector<int> styles;
  // The style is sampled at every yield, so one draw may turn up many times; the set below keeps
  // only the different ones.
  onYield_ = [&] { styles.push_back(state_.CurrentStyle); };
  Run(200, 3);
  std::set<int> seen(styles.begin(), styles.end());
  EXPECT_GT(seen.size(), 1u);
  // 5 only asks for a random style: what reaches the module state is one of 1 to 4.
  for (int s : seen) {
    EXPECT_GE(s, 1);
    EXPECT_LE(s, 4);
  }
}

TEST_F(EngineTest, FiguresStartOneDelayApartAtEverySpeed) {
  for (int speed = 1; speed <= 9; ++speed) {
    Set("Speed", std::to_string(speed));
    Run(5);
    const std::uint32_t delay = static_cast<std::uint32_t>(DelayForSpeed(speed));
    for (std::size_t i = 1; i < figures().size(); ++i) {
      EXPECT_EQ(figures()[i].tick - figures()[i - 1].tick, delay) << "speed " << speed;
    }
    // One wait follows each figure, the last one too, and it is for the whole delay because
    // drawing takes no time on this clock.
    EXPECT_EQ(recorder_->waits, std::vector<std::int32_t>(5, static_cast<std::int32_t>(delay)));
  }
}

TEST_F(EngineTest, ASlowFigureIsFollowedAtOnceWithoutWaiting) {
  Set("Speed", "9");  // 273 ms
  // Longer than the delay, so nothing is left to wait for and the figures follow each other at the
  // pace of the drawing.
  drawTime_ = 400;
  Run(4);
  EXPECT_EQ(platform_->waitCalls, 0);
  for (std::size_t i = 1; i < figures().size(); ++i) {
    EXPECT_EQ(figures()[i].tick - figures()[i - 1].tick, 400u);
  }
}

TEST_F(EngineTest, AWrapOfTheTickCounterChangesNothing) {
  Run(12, 9, false, 0);
  const auto plain = lines_;
  const auto plainFigures = figures();
  Run(12, 9, false, 0xFFFFFFFFu - 1500);  // wraps during the second wait
  EXPECT_EQ(lines_, plain);
  for (std::size_t i = 1; i < figures().size(); ++i) {
    EXPECT_EQ(figures()[i].tick - figures()[i - 1].tick,
              plainFigures[i].tick - plainFigures[i - 1].tick);
  }
}

TEST_F(EngineTest, ASpeedChangeDuringAWaitAppliesFromTheNextWait) {
  Set("Speed", "1");  // 2801 ms
  bool changed = false;
  onWait_ = [&] {
    // The second wait has already begun with 2801 ms when this runs; it has to finish at that
    // length, and the third is the first to take 273.
    if (!changed && platform_->FiguresStarted() == 2) {
      state_.FigureDelay = DelayForSpeed(9);
      changed = true;
    }
  };
  Run(4);
  EXPECT_EQ(recorder_->waits, (std::vector<std::int32_t>{2801, 2801, 273, 273}));
  EXPECT_EQ(figures()[2].tick - figures()[1].tick, 2801u);
  EXPECT_EQ(figures()[3].tick - figures()[2].tick, 273u);
}

TEST_F(EngineTest, ClosingTheWindowDuringAWaitEndsTheRunAtOnceWithoutAClear) {
  Set("ClearFreq", "10");
  int yieldsAfterClose = 0;
  bool closed = false;
  onWait_ = [&] {
    if (platform_->FiguresStarted() == 10) {
      platform_->CloseWindow();
      closed = true;
    }
  };
  // closed counts as 1 once it is set, so this adds up only the yields that come after the close.
  onYield_ = [&] { yieldsAfterClose += closed; };
  // The limit is far above ten, so it is the close that ends the run, at the very figure after
  // which a clear would fall due.
  Run(1000);
  EXPECT_EQ(figures().size(), 10u);
  EXPECT_TRUE(FiguresAfterClears().empty());
  EXPECT_EQ(yieldsAfterClose, 0);
  EXPECT_EQ(platform_->waitCalls, 9 * 11 + 1);  // 1057 ms in 100 ms steps, then the close
}

TEST_F(EngineTest, ClosingInAHandlerBeforeAClearEndsWithoutClearing) {
  Set("ClearFreq", "10");
  onYield_ = [&] {
    if (platform_->FiguresStarted() == 10) platform_->CloseWindow();
  };
  Run(1000);
  EXPECT_EQ(figures().size(), 10u);
  EXPECT_TRUE(FiguresAfterClears().empty());
}

TEST_F(EngineTest, SetUpRepairsTheStoreAndSetsTheModuleState) {
  Set("Speed", "10");
  Set("ClearFreq", "64.9");
  Set("Connected", "2");
  Set("Style", "3");
  Run(0);
  EXPECT_EQ(store_.Get(kAppName, kSectionName, "Speed"), "5");
  EXPECT_EQ(store_.Get(kAppName, kSectionName, "ClearFreq"), "60");
  EXPECT_EQ(store_.Get(kAppName, kSectionName, "Connected"), "1");
  EXPECT_FALSE(
      store_.Get(kAppName, kSectionName, "Background").has_value());  // missing stays missing
  // The delay of speed 5, the repaired value, not of the 10 that was stored.
  EXPECT_EQ(state_.FigureDelay, 1057);
  EXPECT_EQ(state_.ClearAfter, 60);
  EXPECT_TRUE(state_.ConnectedLines);
  EXPECT_EQ(state_.CurrentStyle, 3);
  EXPECT_TRUE(figures().empty());
  EXPECT_EQ(lines_.front().rfind("BackColor ", 0), 0u);
  EXPECT_NE(std::find(lines_.begin(), lines_.end(), "FontName Wingdings"), lines_.end());
}

// Each row: the step's start and delay, the clock now, and what is left of the delay.
TEST(StepResult, RemainingTimeCountsModuloTheClocksWrap) {
  struct Case {
    std::uint32_t start, delay, now, left;
  };
  // The wrapped rows start 296 ticks before the counter returns to 0: at 760 that makes 296 + 760
  // = 1056 elapsed and 1 left, and at 761 the delay of 1057 is over.
  for (const Case& c : std::vector<Case>{{100, 273, 100, 273},
                                         {100, 273, 372, 1},
                                         {100, 273, 373, 0},
                                         {100, 273, 9000, 0},
                                         {4294967000u, 1057, 4294967295u, 762},
                                         {4294967000u, 1057, 760, 1},
                                         {4294967000u, 1057, 761, 0},
                                         {4294967000u, 1057, 100, 661},
                                         {5, 0, 5, 0}}) {
    const StepResult step{.startTick = c.start, .delayMs = c.delay};
    EXPECT_EQ(step.RemainingMs(c.now), c.left) << c.start << " + " << c.delay << " at " << c.now;
  }
}

// A host drives the steps itself from its own loop: no yield and no wait reaches the
// platform, each step draws one figure (after the clear when one is due) and says when
// the next is due, and a step once the window is gone draws nothing.
TEST_F(EngineTest, AStepDrawsTheDueClearAndOneFigureAndSaysWhenTheNextIsDue) {
  Set("Speed", "3");
  Set("ClearFreq", "10");
  Set("Background", "1");
  SteppedPlatform platform(1000, 50, 5);
  int yields = 0;
  platform.SetYieldHandler([&] { ++yields; });
  Recorder recorder(platform);
  std::vector<std::string> lines;
  RecordingSurface surface([&](const std::string& l) { lines.push_back(l); });
  surface.SetHwnd(1);
  EngineServices s{platform, store_, state_, random_, curve_, StandardFigures(), &recorder};
  Drawing drawing(surface, 1, s);
  drawing.Start();
  EXPECT_TRUE(recorder.figures.empty());

  std::vector<bool> clearDue;
  for (int i = 0; i < 22; ++i) {
    // Asked before the step, since the step itself carries out the due clear.
    clearDue.push_back(drawing.ClearIsDue());
    const std::size_t before = lines.size();
    const StepResult step = drawing.Step();
    ASSERT_FALSE(step.windowGone);
    EXPECT_EQ(step.startTick, platform.TickCount());
    EXPECT_EQ(step.delayMs, static_cast<std::uint32_t>(DelayForSpeed(3)));
    EXPECT_EQ(recorder.figures.size(), static_cast<std::size_t>(i + 1));
    const bool cleared = std::find(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end(),
                                   "Cls") != lines.end();
    EXPECT_EQ(cleared, clearDue.back()) << "step " << i;
    platform.AdvanceClock(step.delayMs);
  }
  std::vector<bool> clearsAt(22, false);
  // Steps 0 to 9 draw ten figures, so step 10 clears first and then draws; the same happens again
  // at step 20.
  clearsAt[10] = clearsAt[20] = true;
  EXPECT_EQ(clearDue, clearsAt);
  // The clear in step 20 restarts the count. That step's figure is counted once step 21 follows
  // it, and step 21's own is still on screen, which leaves 1.
  EXPECT_EQ(drawing.Summary().figureCount, 1);  // the last step's figure is not yet over
  EXPECT_EQ(yields, 0);
  EXPECT_EQ(platform.waitCalls, 0);

  platform.CloseWindow();
  const std::size_t before = lines.size();
  EXPECT_TRUE(drawing.Step().windowGone);
  EXPECT_EQ(lines.size(), before);
  EXPECT_EQ(recorder.figures.size(), 22u);
}

}  // namespace
}  // namespace orvi
