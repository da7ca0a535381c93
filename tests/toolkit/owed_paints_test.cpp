// SPDX-License-Identifier: MIT
// Paints owed for touched pixels: each view's is sent once, at the engine's yield
// or wait or before the event loop sleeps, and never for a view that is gone. And
// the one yield that follows a wait, which pays but takes no second pass.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "toolkit/qt_platform.h"

namespace orvi {
namespace {

TEST(OwedPaints, EachViewIsPaintedOnceHoweverOftenItOwes) {
  QObject a, b;
  int paintsA = 0, paintsB = 0;
  for (int i = 0; i < 3; ++i) {
    OwedPaints::Owe(&a, [&] { ++paintsA; });
    OwedPaints::Owe(&b, [&] { ++paintsB; });
  }
  OwedPaints::SendAll();
  EXPECT_EQ(paintsA, 1);
  EXPECT_EQ(paintsB, 1);
  // Paid: nothing more until the next debt.
  OwedPaints::SendAll();
  EXPECT_EQ(paintsA, 1);
}

TEST(OwedPaints, AViewThatIsGoneOrForgottenIsNotPainted) {
  int paints = 0;
  auto destroyed = std::make_unique<QObject>();
  OwedPaints::Owe(destroyed.get(), [&] { ++paints; });
  destroyed.reset();
  QObject forgotten;
  OwedPaints::Owe(&forgotten, [&] { ++paints; });
  OwedPaints::Forget(&forgotten);
  OwedPaints::SendAll();
  EXPECT_EQ(paints, 0);
}

TEST(OwedPaints, APaintThatDrawsAgainIsPaidAtTheNextSendingNotInALoop) {
  QObject view;
  int paints = 0;
  std::function<void()> paint = [&] {
    ++paints;
    OwedPaints::Owe(&view, paint);  // as a paint that touches the picture would
  };
  OwedPaints::Owe(&view, paint);
  OwedPaints::SendAll();
  EXPECT_EQ(paints, 1);
  OwedPaints::SendAll();
  EXPECT_EQ(paints, 2);
  OwedPaints::Forget(&view);
}

TEST(OwedPaints, TheEnginesYieldAndWaitAndTheSleepingEventLoopPay) {
  QtEnginePlatform platform;
  QObject view;
  int paints = 0;
  const std::function<void()> paint = [&] { ++paints; };

  OwedPaints::Owe(&view, paint);
  platform.Yield();
  EXPECT_EQ(paints, 1);

  OwedPaints::Owe(&view, paint);
  platform.WaitForEvents(1);
  EXPECT_EQ(paints, 2);

  // Drawing outside the engine: the event loop pays before it sleeps.
  OwedPaints::Owe(&view, paint);
  QEventLoop loop;
  QTimer::singleShot(5, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(paints, 3);
}

TEST(OwedPaints, AWaitWithADebtBlocksUntilItsDeadlineInOnePass) {
  // A debt is no event: the wait does not come back early to pay it.
  QtEnginePlatform platform;
  QObject view;
  int paints = 0;
  QCoreApplication::processEvents();  // nothing else pending to wake it
  OwedPaints::Owe(&view, [&] { ++paints; });
  QElapsedTimer clock;
  clock.start();
  platform.WaitForEvents(50);
  EXPECT_EQ(paints, 1);
  EXPECT_GE(clock.elapsed(), 45);
}

TEST(QtEnginePlatform, TheYieldAfterAWaitOnlyPaysAndAnyOtherHandlesEvents) {
  QtEnginePlatform platform;
  QObject view, receiver;
  int paints = 0, delivered = 0;
  const auto post = [&] {
    QMetaObject::invokeMethod(
        &receiver, [&] { ++delivered; }, Qt::QueuedConnection);
  };

  platform.WaitForEvents(1);
  // Drawn and posted after the wait: the figure's paint is sent at once, the event
  // waits for the next pass.
  OwedPaints::Owe(&view, [&] { ++paints; });
  post();
  platform.Yield();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(delivered, 0);
  platform.Yield();
  EXPECT_EQ(delivered, 1);

  // A run whose figures take longer than the delay never waits: each yield is a pass.
  for (int i = 0; i < 3; ++i) {
    post();
    platform.Yield();
  }
  EXPECT_EQ(delivered, 4);
}

}  // namespace
}  // namespace orvi
