// SPDX-License-Identifier: MIT
// A drawing stepped from a window's timer on the thread's message loop: figures
// never come before they are due, other messages are handled between steps and
// never inside one, and the steps end with the surface's window.
#include "win32/timed_drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "figures/figure_table.h"
#include "settings/memory_store.h"
#include "settings/module_state.h"
#include "settings/settings.h"
#include "win32/gdi_surface.h"
#include "win32/win32_platform.h"

namespace orvi {
namespace {

constexpr UINT kPing = WM_APP + 7;

class FigureTimes : public EngineObserver {
 public:
  explicit FigureTimes(EnginePlatform& platform) : platform_(platform) {}
  void OnFigure(int, int, const FigureContext&) override { ticks.push_back(platform_.TickCount()); }
  std::vector<std::uint32_t> ticks;

 private:
  EnginePlatform& platform_;
};

// What the window procedure sees: the drawing it steps, whether a step is under
// way, and the pings handled inside a step and outside.
struct Dispatch {
  TimedDrawing* drawing = nullptr;
  bool inStep = false;
  int pingsInStep = 0, pingsBetween = 0;
};
Dispatch g_dispatch;

LRESULT CALLBACK StepProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER && g_dispatch.drawing) {
    g_dispatch.inStep = true;
    const bool ours = g_dispatch.drawing->OnTimer(w, wp);
    g_dispatch.inStep = false;
    if (ours) return 0;
  }
  if (msg == kPing) {
    ++(g_dispatch.inStep ? g_dispatch.pingsInStep : g_dispatch.pingsBetween);
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

class TimedDrawingTest : public ::testing::Test {
 protected:
  TimedDrawingTest() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = StepProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrviTimedDrawingTest";
    RegisterClassW(&wc);
    for (HWND* w : {&picture, &timerWindow}) {
      *w = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 120, 90, nullptr, nullptr,
                           wc.hInstance, nullptr);
    }
    surface.AttachWindow(picture);
    // Speed 9: a figure every 273 ms.
    store.Set(kAppName, kSectionName, "Speed", "9");
    g_dispatch = Dispatch{};
  }
  ~TimedDrawingTest() override {
    g_dispatch = Dispatch{};
    for (HWND w : {picture, timerWindow}) {
      if (w && IsWindow(w)) DestroyWindow(w);
    }
  }

  // Runs the thread's messages until `done` or the deadline, as a host's loop does.
  template <class Done>
  void RunLoop(Done done, DWORD deadlineMs = 20000) {
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < deadlineMs) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
  }

  Win32EnginePlatform platform;
  MemoryStore store;
  ModuleState state{};
  Mt64Random random{7};
  CurveControls curve{};
  FigureTimes times{platform};
  EngineServices services{platform, store, state, random, curve, StandardFigures(), &times};
  GdiSurface surface{120, 90};
  HWND picture = nullptr, timerWindow = nullptr;
};

TEST_F(TimedDrawingTest, FiguresComeNoSoonerThanTheirDelay) {
  TimedDrawing drawing(surface, kPreviewDivisor, services);
  g_dispatch.drawing = &drawing;
  ASSERT_TRUE(drawing.Start(timerWindow));
  RunLoop([&] { return times.ticks.size() >= 4; });
  ASSERT_GE(times.ticks.size(), 4u);
  EXPECT_EQ(state.FigureDelay, DelayForSpeed(9));
  for (std::size_t i = 1; i < times.ticks.size(); ++i) {
    EXPECT_GE(times.ticks[i] - times.ticks[i - 1], static_cast<std::uint32_t>(state.FigureDelay))
        << "figure " << i;
  }
  EXPECT_TRUE(drawing.running());
}

TEST_F(TimedDrawingTest, OtherMessagesAreHandledBetweenStepsNeverInsideOne) {
  TimedDrawing drawing(surface, kPreviewDivisor, services);
  g_dispatch.drawing = &drawing;
  ASSERT_TRUE(drawing.Start(timerWindow));
  // A ping posted as each figure starts, from inside the step.
  struct Poster : EngineObserver {
    HWND target;
    int posted = 0;
    void OnFigure(int, int, const FigureContext&) override {
      PostMessageW(target, kPing, 0, 0);
      ++posted;
    }
  } poster;
  poster.target = timerWindow;
  services.observer = &poster;
  RunLoop([&] { return poster.posted >= 3 && g_dispatch.pingsBetween >= 3; });
  EXPECT_GE(g_dispatch.pingsBetween, 3);
  EXPECT_EQ(g_dispatch.pingsInStep, 0);
}

TEST_F(TimedDrawingTest, StepsEndWithTheSurfacesWindow) {
  TimedDrawing drawing(surface, kPreviewDivisor, services);
  g_dispatch.drawing = &drawing;
  ASSERT_TRUE(drawing.Start(timerWindow));
  RunLoop([&] { return !times.ticks.empty(); });
  ASSERT_FALSE(times.ticks.empty());
  DestroyWindow(picture);
  picture = nullptr;
  surface.AttachWindow(nullptr);
  const std::size_t figures = times.ticks.size();
  RunLoop([&] { return !drawing.running(); });
  EXPECT_FALSE(drawing.running());
  EXPECT_EQ(times.ticks.size(), figures);
  // Its timer is gone too: no message of it is taken as the drawing's any more.
  EXPECT_FALSE(drawing.OnTimer(timerWindow, TimedDrawing::kTimerId));
}

TEST_F(TimedDrawingTest, AStoppedDrawingTakesNoFurtherStep) {
  TimedDrawing drawing(surface, kPreviewDivisor, services);
  g_dispatch.drawing = &drawing;
  ASSERT_TRUE(drawing.Start(timerWindow));
  RunLoop([&] { return !times.ticks.empty(); });
  drawing.Stop();
  const std::uint32_t steps = drawing.steps();
  EXPECT_FALSE(drawing.OnTimer(timerWindow, TimedDrawing::kTimerId));
  EXPECT_EQ(drawing.steps(), steps);
  EXPECT_FALSE(drawing.running());
}

}  // namespace
}  // namespace orvi
