// SPDX-License-Identifier: MIT
// The hack's frame-rate corner stands over the picture, not in it: each new text
// shows over the picture as it is, with nothing left of the texts before it, and
// the figures never find the corner's box in the picture they draw on.
#include "host/hack_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScreen>
#include <QWindow>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/types.h"
#include "toolkit/image_surface.h"
#include "toolkit/qt_platform.h"

namespace orvi {
namespace {

constexpr QRgb kBackground = qRgb(40, 160, 90);

// What the host does after a step, and the event loop between figures.
void Settle(HackView& view) {
  view.RepaintTouched();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A figure's line from the bottom-left corner, through the text's box.
void DrawLine(HackView& view) {
  ImageSurface& s = view.surface();
  s.SetDrawWidth(3);
  s.Line(0, s.ScaleHeight(), s.ScaleWidth(), 0, Rgb(250, 250, 40));
}

// A shown view on a plain background; a figure's line runs through the corner.
std::unique_ptr<HackView> ShownView(bool withLine) {
  auto view = std::make_unique<HackView>();
  view->resize(240, 120);
  view->show();
  const QDeadlineTimer deadline(5000);
  while (!(view->windowHandle() && view->windowHandle()->isExposed()) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  ImageSurface& s = view->surface();
  s.SetBackColor(Rgb(qRed(kBackground), qGreen(kBackground), qBlue(kBackground)));
  s.Cls();
  if (withLine) DrawLine(*view);
  Settle(*view);
  return view;
}

QImage Shown(HackView& view) {
  return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

struct Frames {
  const char* name;
  std::vector<QString> texts;  // shown one after another; the last one stays
  bool lineBetween;            // a figure draws through the corner before the last
};

class HackOverlay : public ::testing::TestWithParam<Frames> {};

TEST_P(HackOverlay, ShowsTheLastTextAloneOverThePicture) {
  const Frames& frames = GetParam();
  const std::unique_ptr<HackView> view = ShownView(false);
  for (std::size_t i = 0; i < frames.texts.size(); ++i) {
    if (i + 1 == frames.texts.size() && frames.lineBetween) DrawLine(*view);
    view->SetOverlay(frames.texts[i]);
    Settle(*view);
  }
  // The same picture and the last text alone, on a view that showed nothing else.
  const std::unique_ptr<HackView> fresh = ShownView(frames.lineBetween);
  fresh->SetOverlay(frames.texts.back());
  Settle(*fresh);

  const QImage shown = Shown(*view);
  const QImage expected = Shown(*fresh);
  const QRect box = view->OverlayRect() | fresh->OverlayRect();
  ASSERT_FALSE(box.isEmpty());
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != expected.pixel(x, y);
  }
  EXPECT_EQ(differing, 0) << "pixels other than a view showing only \""
                          << frames.texts.back().toStdString() << "\"";
  // The corner darkens the picture and holds the text: it is there at all.
  EXPECT_NE(shown.pixel(box.right() - 1, box.top() + 1), kBackground);

  // The picture the figures draw on never holds the corner.
  const std::unique_ptr<HackView> bare = ShownView(frames.lineBetween);
  const QImage picture = view->surface().image().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(picture == bare->surface().image().convertToFormat(QImage::Format_RGB32))
      << "the corner went into the picture";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, HackOverlay,
    ::testing::Values(
        Frames{"OneText", {"1111 figures/min"}, false},
        Frames{"OtherDigits", {"1111 figures/min", "8888 figures/min"}, false},
        Frames{"ShorterText", {"8888 figures/min", "1 figure/min"}, false},
        Frames{"SameTextTwice", {"7 figures/min", "7 figures/min"}, false},
        Frames{"FigureThroughTheCorner", {"1111 figures/min", "0000 figures/min"}, true}),
    [](const ::testing::TestParamInfo<Frames>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvi
