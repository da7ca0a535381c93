// SPDX-License-Identifier: MIT
// The view of a surface: after every step of the drawing the window shows exactly
// the surface's picture, painted once for all that the figure touched.
// tests/e2e/surface_view_x11_test.sh runs these on an X server too, where the
// window's content is read back from the server.
#include "host/surface_view.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFocusEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "engine/engine.h"
#include "figures/figure_table.h"
#include "host/step_timer.h"
#include "settings/memory_store.h"
#include "support/show_exposed.h"
#include "toolkit/qt_platform.h"
#include "toolkit/x11_shared_picture.h"

namespace orvi {
namespace {

class PaintCounter final : public QObject {
 public:
  int paints = 0;
  int mostRects = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      mostRects = std::max(mostRects, static_cast<QPaintEvent*>(event)->region().rectCount());
    }
    return false;
  }
};

QImage Shown(QWidget& window) {
  return window.screen()
      ->grabWindow(window.winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Whether the window shows the picture once the server has caught up. A shared
// picture goes to the server on a connection of its own, so a read back through
// the toolkit's may come first; nothing is drawn meanwhile.
bool ShowsSoon(QWidget& window, const QImage& picture) {
  const QDeadlineTimer deadline(2000);
  for (;;) {
    if (Shown(window) == picture) return true;
    if (deadline.hasExpired()) return false;
    QThread::msleep(2);
  }
}

// Runs 40 figures on the view from the event loop, one step straight after the
// other; counts the start and the steps, and those after which the window did not
// show exactly the surface's picture.
struct StepCheck {
  int shows = 0;
  int differing = 0;
};
StepCheck DrawAndCompareAfterEachStep(SurfaceView& view) {
  class CompareAfterEachStep final : public EngineObserver {
   public:
    CompareAfterEachStep(SurfaceView& view, ModuleState& state) : view_(view), state_(state) {}
    StepCheck check;
    void OnFigure(int, int, const FigureContext&) override { state_.FigureDelay = 0; }
    void OnWait(std::int32_t) override {
      // From the event loop, after the step has shown what it drew.
      QTimer::singleShot(0, [this] {
        Check();
        if (check.shows == 41) view_.Unregister();
      });
    }
    void Check() {
      ++check.shows;
      if (!ShowsSoon(view_, view_.surface().image().convertToFormat(QImage::Format_RGB32))) {
        ++check.differing;
      }
    }

   private:
    SurfaceView& view_;
    ModuleState& state_;
  };
  QtEnginePlatform platform;
  MemoryStore store;
  store.Set(kAppName, kSectionName, "ClearFreq", "15");
  ModuleState state{};
  Mt64Random random(7);
  CurveControls curve{};
  CompareAfterEachStep compare(view, state);
  EngineServices services{platform, store, state, random, curve, StandardFigures(), &compare};
  StepTimer steps(view, 3, services);
  steps.Start();
  compare.Check();  // the background, shown before the first figure
  const QDeadlineTimer deadline(30000);
  while (steps.running() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return compare.check;
}

// A view as the saver's window is: shown from a picture shared with the X server
// where the display can share one.
class SharedPictureView : public SurfaceView {
 public:
  SharedPictureView() : SurfaceView(nullptr, Showing::FromSharedPicture) {}
};

// A server that takes no shared picture (memory it cannot map, a proxy that
// passes no descriptors): the window goes back to the toolkit's painting.
class RefusedSharedPictureView : public SharedPictureView {
 protected:
  std::unique_ptr<X11SharedPicture> MakeSharedPicture(QSize) override { return nullptr; }
};

bool HasToolkitBuffer(QWidget& window) {
  QBackingStore* store = window.backingStore();
  return store && store->paintDevice();
}

TEST(SurfaceView, AfterEachStepTheWindowShowsTheWholePicturePaintedOnce) {
  SurfaceView view;
  view.resize(320, 240);
  ASSERT_TRUE(ShowExposed(view));
  PaintCounter counter;
  view.installEventFilter(&counter);
  const StepCheck check = DrawAndCompareAfterEachStep(view);
  EXPECT_GE(check.shows, 40);
  EXPECT_EQ(check.differing, 0);
  EXPECT_LE(counter.paints, check.shows);
  // A handful of rectangles, not one per drawing call.
  EXPECT_LE(counter.mostRects, 4 * ImageSurface::kMaxDirtyRects);
}

TEST(SurfaceView, HoweverTheSaversWindowIsShownItShowsThePictureAfterEachStep) {
  struct Way {
    const char* name;
    std::function<std::unique_ptr<SurfaceView>()> make;
    bool sharesPicture;  // where the display can share one
  };
  const Way ways[] = {
      {"from a picture shared with the server",
       [] { return std::make_unique<SharedPictureView>(); }, true},
      {"with the shared picture refused",
       [] { return std::make_unique<RefusedSharedPictureView>(); }, false},
      // A translucent window gets a visual with alpha, 32 bits deep on a 24-bit
      // screen, where the shared picture cannot be shown.
      {"in a window of another depth than the screen's",
       [] {
         auto view = std::make_unique<SharedPictureView>();
         view->setAttribute(Qt::WA_TranslucentBackground);
         return view;
       },
       false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const std::unique_ptr<SurfaceView> view = way.make();
    view->resize(320, 240);
    ASSERT_TRUE(ShowExposed(*view));
    const StepCheck check = DrawAndCompareAfterEachStep(*view);
    EXPECT_GE(check.shows, 40);
    EXPECT_EQ(check.differing, 0);
    // A frame held once: in the shared picture, or else in the toolkit's buffer.
    if (X11SharesPictures()) {
      EXPECT_EQ(HasToolkitBuffer(*view), !way.sharesPicture);
    }
  }
}

TEST(SurfaceView, AWindowHoldsItsFrameOnceUnlessItsPictureIsApartOrItIsInsideAWindow) {
  struct Way {
    const char* name;
    Showing showing;
    bool inside;          // a widget inside another window, as the dialog's preview
    bool inWindowBuffer;  // the surface draws in the window's buffer once shown
  };
  const Way ways[] = {
      {"a window", Showing::InWindowBuffer, false, true},
      {"a window with its picture apart", Showing::Apart, false, false},
      {"a view inside a window", Showing::InWindowBuffer, true, false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    QWidget outer;
    SurfaceView view(way.inside ? &outer : nullptr, way.showing);
    QWidget& window = way.inside ? outer : view;
    window.resize(320, 240);
    view.resize(320, 240);
    ASSERT_TRUE(ShowExposed(window));
    ImageSurface& s = view.surface();
    s.Line(0, 0, s.ScaleWidth(), s.ScaleHeight(), 0xffffff);
    // A copy of its own: a second reference would keep the window's buffer from
    // being drawn in.
    const QImage drawn = s.image().copy().convertToFormat(QImage::Format_RGB32);
    view.RepaintTouched();
    QCoreApplication::processEvents();
    EXPECT_EQ(s.InCallersImage(), way.inWindowBuffer);
    EXPECT_EQ(s.image().convertToFormat(QImage::Format_RGB32), drawn)
        << "the picture changed as it was shown";
    EXPECT_TRUE(ShowsSoon(window, drawn));
  }
}

TEST(SurfaceView, ShownFromASharedPictureAWindowUncoveredShowsThePictureAgain) {
  SharedPictureView view;
  view.resize(320, 240);
  ASSERT_TRUE(ShowExposed(view));
  (void)DrawAndCompareAfterEachStep(view);
  // Another window over it, then gone: the server asks for the uncovered part.
  QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  cover.setGeometry(QRect(view.geometry().topLeft() + QPoint(40, 30), QSize(200, 150)));
  cover.setAutoFillBackground(true);
  QPalette palette = cover.palette();
  palette.setColor(QPalette::Window, Qt::red);
  cover.setPalette(palette);
  cover.show();
  const QImage picture = view.surface().image().convertToFormat(QImage::Format_RGB32);
  QDeadlineTimer deadline(5000);
  while (!(cover.windowHandle() && cover.windowHandle()->isExposed()) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  cover.hide();
  deadline = QDeadlineTimer(5000);
  while (Shown(view) != picture && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  EXPECT_EQ(Shown(view), picture);
}

TEST(SurfaceView, GainingOrLosingTheFocusRepaintsNothing) {
  SurfaceView view;
  view.setFocusPolicy(Qt::StrongFocus);  // as the saver's window takes the keys
  view.resize(200, 150);
  ASSERT_TRUE(ShowExposed(view));
  PaintCounter counter;
  view.installEventFilter(&counter);
  for (const QEvent::Type type : {QEvent::FocusIn, QEvent::FocusOut, QEvent::FocusIn}) {
    QFocusEvent event(type, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&view, &event);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(counter.paints, 0);
}

TEST(SurfaceView, AViewNeverGrowsPastTheScreensSoItsPictureStaysSmall) {
  SurfaceView view;
  const QSize largest = view.LargestSize();
  ASSERT_LE(largest.width(), SurfaceView::kMaxPixelsPerSide);
  // Sized before it shows, as an embedded view is, and again while it shows.
  for (const QSize asked : {QSize(30000, 30000), QSize(200, 40000), QSize(120, 90)}) {
    view.resize(asked);
    if (!view.isVisible()) view.show();
    QCoreApplication::processEvents();
    const QSize expected = asked.boundedTo(largest);
    EXPECT_EQ(view.size(), expected) << asked.width() << "x" << asked.height();
    EXPECT_EQ(view.surface().image().size(), view.PixelSize());
  }
}

}  // namespace
}  // namespace orvi
