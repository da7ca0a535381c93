// SPDX-License-Identifier: MIT
// Several monitors and a scaled one: the saver draws on the primary screen and
// covers every other with black, any input on a cover closes it, and a surface on
// the screen at ratio 2 draws its pens and glyphs in that screen's device pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "figures/figure_table.h"
#include "host/saver_window.h"
#include "host/surface_view.h"
#include "settings/memory_store.h"
#include "support/fake_saver_system.h"
#include "toolkit/qt_platform.h"
#include "toolkit/symbol_font.h"

namespace orvi {
namespace {

// Runs the saver window and single surface views on two virtual screens, A and B, and checks
// window geometry and pixels. The saver test waits for the engine's first pause, looks at the
// windows from the event loop, sends input to the cover and waits for the finish callback. The
// view tests place a view on one screen, wait until its surface has that screen's pixel size, and
// then draw and count pixels. The waiting loops have time limits, so a step that never comes ends
// in a failed check instead of a hang.
QScreen* ScreenNamed(const QString& name) {
  for (QScreen* s : QGuiApplication::screens()) {
    if (s->name() == name) return s;
  }
  return nullptr;
}

// The other tests build on these two names and on B's ratio. The first two checks must stop the
// test, as the last one dereferences screen B.
TEST(Screens, TheTwoScreensOfTheConfigurationAreThere) {
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  ASSERT_NE(ScreenNamed("B"), nullptr);
  EXPECT_EQ(QGuiApplication::primaryScreen()->name(), QStringLiteral("A"));
  EXPECT_EQ(ScreenNamed("B")->devicePixelRatio(), 2.0);
}

// Searches all top-level widgets of the application. Hidden covers are left out, so an empty
// result after the close means that none is visible, whether it was deleted or only hidden.
std::vector<QWidget*> Covers(const QWidget& saver) {
  std::vector<QWidget*> covers;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w != &saver && dynamic_cast<CoverWindow*>(w) && w->isVisible()) covers.push_back(w);
  }
  return covers;
}

// The conversion makes each pixel one 32-bit QRgb, which the cast of the scan line relies on.
// Alpha is ignored, and an image without pixels counts as black.
bool AllBlack(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      if (qRed(line[x]) || qGreen(line[x]) || qBlue(line[x])) return false;
    }
  }
  return true;
}

enum class Input { Key, Click, FourMoves };

// sendEvent delivers at once, so the widget's handlers have run by the time this returns.
void Send(QWidget& w, Input input) {
  const QPointF at(20, 20);
  if (input == Input::Key) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(&w, &e);
  } else if (input == Input::Click) {
    QMouseEvent e(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
  } else {
    // Four moves because the session asks for the close on the fourth. Each is one pixel further,
    // x from 20 to 23, so none repeats a position.
    for (int i = 0; i < 4; ++i) {
      const QPointF p = at + QPointF(i, 0);
      QMouseEvent e(QEvent::MouseMove, p, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&w, &e);
    }
  }
}

class SaverOnTwoScreens : public ::testing::TestWithParam<Input> {
 protected:
  void SetUp() override {
    // The window's beacon must not meet a saver of the machine's own session.
    ASSERT_TRUE(runtime_.isValid());
    saved_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved_); }

  QTemporaryDir runtime_;
  QByteArray saved_;
  FakeSaverSystem system_;
};

TEST_P(SaverOnTwoScreens, DrawsOnThePrimaryCoversTheOtherAndCloses) {
  // These are filled in while the windows are up and checked after the loop, when the input should
  // have closed them.
  QRect saverGeometry;
  std::vector<QRect> coverGeometry;
  bool coverBlack = false;
  bool aliveBeforeInput = false;
  // After the first figure, from the event loop: looks at the windows, then sends
  // the input to the cover.
  class LookAfterFirstFigure final : public EngineObserver {
   public:
    std::function<void()> look;
    void OnWait(std::int32_t) override {
      // The exchange empties the callback, so it runs for the first wait only. The zero timer
      // moves it out of the engine's own call into the event loop, and the input does not arrive
      // in the middle of a wait.
      if (auto once = std::exchange(look, {})) QTimer::singleShot(0, once);
    }
  } observer;
  QtEnginePlatform platform;
  MemoryStore store;
  ModuleState state{};
  Mt64Random random;
  CurveControls curve{};
  EngineServices services{platform, store, state, random, curve, StandardFigures(), &observer};
  SaverWindow w(system_, services);
  // Set after the window is built, because it captures the window, and before Load, so that the
  // first wait cannot come too early.
  observer.look = [&] {
    saverGeometry = w.geometry();
    const std::vector<QWidget*> covers = Covers(w);
    for (QWidget* c : covers) coverGeometry.push_back(c->geometry());
    // Without exactly one cover no input is sent; the loop below then runs to its limit and the
    // test fails there.
    if (covers.size() != 1) return;
    coverBlack = AllBlack(covers[0]->grab().toImage());
    // Shows that the window was still open just before the input, so an earlier close is not taken
    // for the input's work.
    aliveBeforeInput = platform.IsWindow(w.handle());
    Send(*covers[0], GetParam());
  };
  bool finished = false;
  w.SetOnFinished([&] { finished = true; });
  w.Load();
  QElapsedTimer timer;
  timer.start();
  while (!finished && timer.elapsed() < 10000) QCoreApplication::processEvents();
  // After a timeout the saver is ended here, so that it is not still running while the checks
  // below report.
  if (!finished) w.Unload();

  ASSERT_TRUE(finished) << "input on the cover did not close the saver";
  EXPECT_EQ(saverGeometry, QGuiApplication::primaryScreen()->geometry());
  ASSERT_EQ(coverGeometry.size(), 1u) << "one cover for the one other screen";
  EXPECT_EQ(coverGeometry[0], ScreenNamed("B")->geometry());
  EXPECT_TRUE(coverBlack);
  EXPECT_TRUE(aliveBeforeInput);
  EXPECT_TRUE(w.unloaded());
  EXPECT_TRUE(Covers(w).empty()) << "a cover stays after the saver closed";
}

// The generator turns each input into the last part of the test's name.
INSTANTIATE_TEST_SUITE_P(Inputs, SaverOnTwoScreens,
                         ::testing::Values(Input::Key, Input::Click, Input::FourMoves),
                         [](const auto& info) {
                           switch (info.param) {
                             case Input::Key:
                               return "AKey";
                             case Input::Click:
                               return "AClick";
                             case Input::FourMoves:
                               return "FourMoves";
                           }
                           // Not reached for the three inputs; it gives the lambda a return value
                           // on every path.
                           return "";
                         });

// A view of 240 x 180 logical pixels on the given screen, shown and painted.
class PlacedView {
 public:
  // Places the view 20 pixels in from the screen's corner in desktop coordinates, so it lies
  // wholly on that screen. It then clears the surface to black, which the ink helpers below take
  // as background.
  explicit PlacedView(QScreen* screen) {
    view_.setScreen(screen);
    view_.setGeometry(QRect(screen->geometry().topLeft() + QPoint(20, 20), QSize(240, 180)));
    view_.show();
    QElapsedTimer t;
    t.start();
    // The surface gets its final size only while events are processed after show(), so this waits
    // for the two sizes to agree, for two seconds at most.
    while (view_.surface().image().size() != view_.PixelSize() && t.elapsed() < 2000)
      QCoreApplication::processEvents();
    // Fits the surface directly as well, so the clear below works on the fitted size even if the
    // loop ran out of time.
    view_.FitSurfaceToWidget();
    Surface& s = view_.surface();
    s.SetBackColor(0);
    s.Cls();
  }
  SurfaceView& view() { return view_; }
  ImageSurface& surface() { return view_.surface(); }

  // What the screen shows: the widget painted into its backing store.
  QImage Shown() {
    // Paints at once instead of waiting for a paint event, so the grab sees the latest drawing.
    view_.repaint();
    return view_.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

 private:
  SurfaceView view_;
};

// Columns of row y whose pixel is not black.
int InkWidth(const QImage& image, int y) {
  int n = 0;
  // The mask drops alpha, so opaque black, 0xff000000, counts as empty. Coloured columns are
  // counted wherever they are; gaps between them add nothing.
  for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xffffff) != 0;
  return n;
}

// Starts from an empty rectangle, which the first inked pixel replaces. A picture without ink
// therefore gives an empty result, which callers can test with isEmpty().
QRect InkBounds(const QImage& image) {
  QRect r;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xffffff) != 0) r |= QRect(x, y, 1, 1);
    }
  }
  return r;
}

// 240 x 180 logical pixels at ratio 2 make 480 x 360.
TEST(ScaledScreen, ASurfaceOnItHasTwoDevicePixelsPerLogicalPixel) {
  PlacedView placed(ScreenNamed("B"));
  EXPECT_EQ(placed.view().devicePixelRatioF(), 2.0);
  EXPECT_EQ(placed.surface().image().size(), QSize(480, 360));
}

TEST(ScaledScreen, AViewMovedOntoItTakesItsPixelsAndDensity) {
  PlacedView placed(ScreenNamed("A"));
  ASSERT_EQ(placed.surface().image().size(), QSize(240, 180));
  QScreen* b = ScreenNamed("B");
  // The native window is given the new screen as well as a position on it; the surface then
  // follows during the events processed below.
  placed.view().windowHandle()->setScreen(b);
  placed.view().move(b->geometry().topLeft() + QPoint(40, 40));
  QElapsedTimer t;
  t.start();
  while (placed.surface().image().size() != QSize(480, 360) && t.elapsed() < 2000)
    QCoreApplication::processEvents();
  EXPECT_EQ(placed.surface().image().size(), QSize(480, 360));
  // Twice the usual 96 dots per inch, so the density follows the ratio and not just the image
  // size.
  EXPECT_EQ(placed.surface().DotsPerInch(), 192.0);
}

// The pen width is meant in device pixels: 3 stays 3 on the screen at ratio 2 and does not become
// 6.
TEST(ScaledScreen, PensAreWholeDevicePixelsAndShownUnscaled) {
  for (const int width : {1, 3}) {
    SCOPED_TRACE(width);
    PlacedView placed(ScreenNamed("B"));
    Surface& s = placed.surface();
    s.SetDrawWidth(static_cast<float>(width));
    // A vertical line at the middle of a canvas 475 units across, running its whole height, so it
    // surely crosses row 180, halfway down the 360 rows.
    s.Line(237, 0, 237, 475, 0xffffff);
    const QImage drawn = placed.surface().image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(InkWidth(drawn, 180), width) << "a pen of " << width << " is that many device pixels";
    // Exactly two colours may occur in the row; a single grey pixel from smoothing would add a
    // third.
    std::set<QRgb> colours;
    for (int x = 0; x < drawn.width(); ++x) colours.insert(drawn.pixel(x, 180) & 0xffffff);
    EXPECT_EQ(colours, (std::set<QRgb>{0, 0xffffff})) << "no blended edge";

    const QImage shown = placed.Shown();
    // Sizes first: a window shown at another scale would fail here with a clear message before the
    // pixels are compared.
    ASSERT_EQ(shown.size(), drawn.size()) << "the window shows the surface's own pixels";
    EXPECT_EQ(shown, drawn) << "the window scaled or smoothed the picture";
  }
}

// Draws one glyph on each screen, entry 0 for A and entry 1 for B, and compares the inked pixels
// and the measured height.
TEST(ScaledScreen, GlyphsAreMeasuredAndDrawnAtTheScreensDensity) {
  QRect ink[2];
  float measured[2] = {};
  int i = 0;
  for (const char* name : {"A", "B"}) {
    PlacedView placed(ScreenNamed(name));
    Surface& s = placed.surface();
    s.SetFontName(kSymbolFaceName);
    s.SetFontSize(24);
    s.SetForeColor(0xffffff);
    s.SetCurrentX(100);
    s.SetCurrentY(100);
    measured[i] = s.TextHeight(0x6c);  // a filled circle
    s.PrintText(0x6c);
    ink[i] = InkBounds(placed.surface().image());
    ++i;
  }
  // An empty rectangle would mean that nothing was drawn, and two of those would satisfy the
  // comparisons below.
  ASSERT_FALSE(ink[0].isEmpty());
  ASSERT_FALSE(ink[1].isEmpty());
  // The same glyph covers the same part of the canvas, with twice the pixels.
  EXPECT_NEAR(ink[1].height(), 2 * ink[0].height(), 2);
  // Two pixels of play for rounding to the pixel grid: a glyph 40 wide on A may be 78 to 82 wide
  // on B.
  EXPECT_NEAR(ink[1].width(), 2 * ink[0].width(), 2);
  // Logical units per screen: the canvas is 475 units across either way.
  EXPECT_NEAR(measured[1], measured[0], 0.05 * measured[0]);
}

}  // namespace
}  // namespace orvi
