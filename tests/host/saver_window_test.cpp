// SPDX-License-Identifier: MIT
// The saver window's rules, headless: what closes it, the password case with a
// stand-in system, the flags and the cursor, and one engine per window.
#include "host/saver_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>

#include "engine/engine.h"
#include "figures/figure_table.h"
#include "settings/memory_store.h"
#include "support/fake_saver_system.h"
#include "toolkit/cursor_display.h"
#include "toolkit/qt_platform.h"

namespace orvi {
namespace {

enum class Input { Move, Key, Button };

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Input;
// a failing parameterized test then prints "Key" rather than a raw value.
void PrintTo(Input input, std::ostream* os) {
  *os << (input == Input::Move ? "Move" : input == Input::Key ? "Key" : "Button");
}

// sendEvent delivers synchronously, so the window's handlers have returned by the time Send does,
// and the events can live on the stack.
void Send(QWidget& w, Input input) {
  const QPointF at(10, 10);
  switch (input) {
    case Input::Move: {
      // Every move carries the same position, (10, 10), so the tests count move events, not
      // distance travelled.
      QMouseEvent e(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&w, &e);
      break;
    }
    case Input::Key: {
      QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
      QCoreApplication::sendEvent(&w, &e);
      break;
    }
    case Input::Button: {
      QMouseEvent e(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
      QCoreApplication::sendEvent(&w, &e);
      break;
    }
  }
}

// After each figure the event loop runs the next scripted action, between that
// step and the next, as a user's input comes. The figures follow each other every
// 10 ms, and the window must close before the script runs out.
class SaverFixture : public ::testing::Test, public EngineObserver {
 protected:
  void SetUp() override {
    // The window's beacon must not meet a saver of the machine's own session.
    ASSERT_TRUE(runtime_.isValid());
    savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    // Owner-only access is what the XDG convention asks of a runtime directory.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", savedRuntime_); }

  // The delay is written again at each figure, so a value put there in between does not outlast
  // the next figure. The 10 ms keeps the scripted runs short.
  void OnFigure(int, int, const FigureContext&) override {
    ++figures_;
    state_.FigureDelay = kDelayMs;
  }
  void OnWait(std::int32_t) override {
    // The zero timer puts the action off until control is back in the event loop. An action may
    // unload the window, which must not happen inside the engine's own call to OnWait.
    QTimer::singleShot(0, [this] {
      if (steps_.empty()) {
        // Waits after the last action are counted so that Run can give up: 100 of them at 10 ms
        // are about one second, well before its ten-second limit.
        ++idleSteps_;
        return;
      }
      // Taken off the queue before it runs: an action may itself run the event loop, and a wait
      // arriving then must find the next action, not this one again.
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
    });
  }

  // Loads the window and runs until it has unloaded.
  void Run(SaverWindow& w) {
    bool finished = false;
    // Set before Load, so that a window finishing early is noticed too.
    w.SetOnFinished([&] { finished = true; });
    w.Load();
    QElapsedTimer timer;
    timer.start();
    while (!finished && idleSteps_ < 100 && timer.elapsed() < 10000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    if (!finished) w.Unload();
    ASSERT_TRUE(finished) << "the window never closed";
    // Nothing is drawn once it has: the timer has no step left to run.
    const int figures = figures_;
    // Three figure delays, 30 ms, give a timer left running the time to draw and be caught.
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 3 * kDelayMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    EXPECT_EQ(figures_, figures) << "a figure was drawn after the window closed";
  }

  // Seeds counted: one for each drawing that started.
  class SeedCounter final : public QtEnginePlatform {
   public:
    int seeds = 0;
    // A constant instead of the clock, so each drawing starts from the same seed.
    std::uint64_t ClockSeed() override {
      ++seeds;
      return 1;
    }
  };

  static constexpr int kDelayMs = 10;
  QTemporaryDir runtime_;
  QByteArray savedRuntime_;
  FakeSaverSystem system_;
  SeedCounter platform_;
  MemoryStore store_;
  ModuleState state_{};
  Mt64Random random_;
  CurveControls curve_{};
  // Members are initialized in declaration order, so this stays below the objects it is built
  // from. The last argument makes the fixture the engine's observer, which is how OnFigure and
  // OnWait get called.
  EngineServices services_{platform_, store_, state_, random_, curve_, StandardFigures(), this};
  std::deque<std::function<void()>> steps_;
  int figures_ = 0;
  int idleSteps_ = 0;
};

// The count is checked one action after the three moves, with a figure's wait in between, so that
// a close merely put off by the third move would show as well.
TEST_F(SaverFixture, ThreeMovesLeaveItRunningTheFourthCloses) {
  system_.platformId = kPlatformNt;
  system_.usePassword = std::vector<std::uint8_t>{1, 0, 0, 0};  // ignored on NT
  SaverWindow w(system_, services_);
  bool aliveAfterThree = false;
  int cursorWhileRunning = 0;
  steps_ = {[&] {
              cursorWhileRunning = CursorDisplayCount();
              for (int i = 0; i < 3; ++i) Send(w, Input::Move);
            },
            [&] { aliveAfterThree = !w.unloaded() && w.moveCount() == 3; },
            [&] { Send(w, Input::Move); }};
  Run(w);
  EXPECT_TRUE(aliveAfterThree);
  EXPECT_TRUE(w.unloaded());
  EXPECT_EQ(platform_.seeds, 1);
  ASSERT_NE(w.steps(), nullptr);
  EXPECT_EQ(w.steps()->divisor(), 1);
  EXPECT_LT(cursorWhileRunning, 0) << "the cursor shows while the saver runs";
  EXPECT_GE(CursorDisplayCount(), 1) << "the cursor stays hidden after the saver";
  EXPECT_EQ(system_.verifyCalls, 0);
  // The system's saver is off while the window exists; nothing else on NT.
  EXPECT_EQ(system_.flagCalls, (std::vector<char>{'a', 'A'}));
}

// SaverFixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SaverCloseTest : public SaverFixture, public ::testing::WithParamInterface<Input> {};

TEST_P(SaverCloseTest, OneKeyOrButtonCloses) {
  system_.platformId = kPlatformNt;
  SaverWindow w(system_, services_);
  steps_ = {[&] { Send(w, GetParam()); }};
  Run(w);
  EXPECT_TRUE(w.unloaded());
  EXPECT_EQ(system_.verifyCalls, 0);
}

// Move is left out because a single move does not close the window.
INSTANTIATE_TEST_SUITE_P(Inputs, SaverCloseTest, ::testing::Values(Input::Key, Input::Button));

// The key asks first and gets 0x10000, whose low 16 bits are 0, so the saver goes on. Three moves
// then bring the count from 0 to 3 without a question; the fourth asks again, gets 1 and closes.
TEST_F(SaverFixture, RefusedPasswordKeepsDrawingThenRightOneCloses) {
  system_.platformId = 1;
  system_.usePassword = std::vector<std::uint8_t>{1, 0, 0, 0};
  // Only the low 16 bits of the answer count: 0x10000 is a refusal.
  system_.passwordAnswers = {0x10000, 1};
  int cursorInDialog = 0;
  // Overwritten at each dialog, so the value checked at the end comes from the second one.
  system_.duringVerify = [&] { cursorInDialog = CursorDisplayCount(); };
  SaverWindow w(system_, services_);
  bool refusedState = false;
  bool toleratedThree = false;
  steps_ = {[&] { Send(w, Input::Key); },
            [&] {
              refusedState = !w.unloaded() && w.moveCount() == 0 && CursorDisplayCount() < 0 &&
                             system_.verifyCalls == 1;
              for (int i = 0; i < 3; ++i) Send(w, Input::Move);
            },
            [&] { toleratedThree = !w.unloaded() && system_.verifyCalls == 1; },
            [&] { Send(w, Input::Move); }};
  Run(w);
  EXPECT_TRUE(w.passwordCase());
  EXPECT_TRUE(refusedState) << "after a refusal: hidden cursor, MoveCount 0, still drawing";
  EXPECT_TRUE(toleratedThree);
  EXPECT_EQ(system_.verifyCalls, 2);
  EXPECT_GE(cursorInDialog, 1) << "the password dialog needs the cursor";
  EXPECT_TRUE(w.unloaded());
  // Still one seed: the refusal let the running drawing go on and started no new one.
  EXPECT_EQ(platform_.seeds, 1);
  EXPECT_EQ(system_.flagCalls, (std::vector<char>{'a', 'R', 'A', 'r'}));
}

TEST_F(SaverFixture, InputDuringThePasswordDialogAsksNoSecondTime) {
  system_.platformId = 1;
  system_.usePassword = std::vector<std::uint8_t>{1, 0, 0, 0};
  system_.passwordAnswers = {1};
  // The callback needs the window before it is constructed; the pointer is filled in before Run,
  // and no dialog opens earlier.
  SaverWindow* window = nullptr;
  system_.duringVerify = [&] {
    // The key alone, or four of the five moves, would ask for the password outside a dialog; here
    // the count of calls must stay at 1.
    Send(*window, Input::Key);
    for (int i = 0; i < 5; ++i) Send(*window, Input::Move);
  };
  SaverWindow w(system_, services_);
  window = &w;
  steps_ = {[&] { Send(w, Input::Button); }};
  Run(w);
  EXPECT_EQ(system_.verifyCalls, 1);
  EXPECT_TRUE(w.unloaded());
}

TEST_F(SaverFixture, OneEngineEvenIfActivationComesAgain) {
  system_.platformId = kPlatformNt;
  SaverWindow w(system_, services_);
  steps_ = {[&] {
              // Activation comes by both routes, the direct call and the event; the next action
              // runs the event loop so that anything they queued happens before the key closes the
              // window.
              w.Activate();
              QEvent change(QEvent::ActivationChange);
              QCoreApplication::sendEvent(&w, &change);
            },
            [&] { QCoreApplication::processEvents(); }, [&] { Send(w, Input::Key); }};
  Run(w);
  EXPECT_EQ(platform_.seeds, 1);
  // Activating a window that has already unloaded must not start a drawing either.
  w.Activate();
  EXPECT_EQ(platform_.seeds, 1);
}

TEST_F(SaverFixture, EndedFromOutsideRestoresFlagsAndCursor) {
  system_.platformId = 1;
  system_.usePassword = std::vector<std::uint8_t>{1, 0, 0, 0};
  SaverWindow w(system_, services_);
  steps_ = {[&] { w.Unload(); }};
  Run(w);
  EXPECT_EQ(system_.verifyCalls, 0) << "a signal does not ask for the password";
  // The same four calls in the same order as when a right password closes the window.
  EXPECT_EQ(system_.flagCalls, (std::vector<char>{'a', 'R', 'A', 'r'}));
  EXPECT_GE(CursorDisplayCount(), 1);
}

TEST_F(SaverFixture, EndedFromOutsideDuringThePasswordDialogKeepsTheCursorShown) {
  system_.platformId = 1;
  system_.usePassword = std::vector<std::uint8_t>{1, 0, 0, 0};
  system_.passwordAnswers = {0};  // the dialog is cancelled as the saver is ended
  SaverWindow* window = nullptr;
  // The unload happens inside the dialog, and the refusal is handled only after it. The path that
  // hides the cursor again after a refusal must therefore notice that the window has ended.
  system_.duringVerify = [&] { window->Unload(); };
  SaverWindow w(system_, services_);
  window = &w;
  steps_ = {[&] { Send(w, Input::Key); }};
  Run(w);
  EXPECT_EQ(system_.verifyCalls, 1);
  EXPECT_GE(CursorDisplayCount(), 1) << "the refusal hid the cursor after the unload gave it back";
  EXPECT_EQ(system_.flagCalls, (std::vector<char>{'a', 'R', 'A', 'r'}));
}

TEST_F(SaverFixture, CoversThePrimaryScreen) {
  system_.platformId = kPlatformNt;
  SaverWindow w(system_, services_);
  QRect geometry;
  Qt::WindowFlags flags;
  steps_ = {[&] {
    // Read while the saver is running and compared after Run, once the window has closed.
    geometry = w.geometry();
    flags = w.windowFlags();
    Send(w, Input::Key);
  }};
  Run(w);
  EXPECT_EQ(geometry, QGuiApplication::primaryScreen()->geometry());
  EXPECT_TRUE(flags & Qt::FramelessWindowHint);
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("orvi Screen Saver"));
}

// The real engine on the window: it draws, and repaints only what a figure touched.
class PaintRecorder : public SaverWindow {
 public:
  using SaverWindow::SaverWindow;
  // Here the toolkit's buffer is no memory shared with a server, so that what the
  // window's buffer holds goes to the screen through a paint too.
  std::vector<QRect> painted;

 protected:
  void paintEvent(QPaintEvent* event) override {
    // Recorded before the base class paints; rect() is the bounding rectangle of the region to
    // repaint.
    painted.push_back(event->rect());
    SaverWindow::paintEvent(event);
  }
};

TEST_F(SaverFixture, RealEngineDrawsAndRepaintsOnlyWhatChanged) {
  system_.platformId = kPlatformNt;
  store_.Set(kAppName, kSectionName, "ClearFreq", "0");
  PaintRecorder w(system_, services_);
  // Forty waits pass with nothing done, so figures build up before the key closes the window at
  // the forty-first, after roughly 400 ms.
  steps_.assign(40, [] {});
  steps_.push_back([&] { Send(w, Input::Key); });
  Run(w);
  const QImage& image = w.surface().image();
  EXPECT_EQ(image.size(), w.size());
  int differing = 0;
  const QRgb first = image.pixel(0, 0);
  // Every seventh pixel in both directions is enough to find figures; a blank picture would give
  // no difference from the corner pixel.
  for (int y = 0; y < image.height(); y += 7) {
    for (int x = 0; x < image.width(); x += 7) differing += image.pixel(x, y) != first;
  }
  EXPECT_GT(differing, 10) << "no figures on the saver";
  const QRect full = w.rect();
  int partial = 0;
  // A rectangle contains itself, so full repaints are excluded by the first test. One smaller
  // repaint is enough, since some paints may rightly cover the whole window.
  for (const QRect& r : w.painted) partial += r != full && full.contains(r);
  EXPECT_GT(partial, 0) << "every repaint covered the whole screen";
}

}  // namespace
}  // namespace orvi
