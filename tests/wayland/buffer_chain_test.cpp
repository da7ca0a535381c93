// SPDX-License-Identifier: MIT
// The drawing output's buffers against compositors that let go of them at
// different times: what the compositor puts on screen from the damage it is given
// is always the picture as drawn, no held buffer is written into, and a buffer is
// copied into only when the compositor still holds the one drawn before.
#include "wayland/buffer_chain.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "toolkit/image_surface.h"

namespace orvi {
namespace {

constexpr QSize kSize(160, 120);

class FakeBuffer final : public ChainBuffer {
 public:
  explicit FakeBuffer(QSize size) : image_(size, QImage::Format_RGB32) {
    image_.fill(Qt::magenta);  // what fresh memory may hold
  }
  QImage& image() override { return image_; }
  bool busy() const override { return busy_; }
  bool busy_ = false;
  QImage heldPixels;  // as they were when the compositor took the buffer

 private:
  QImage image_;
};

// When the compositor lets go of a buffer it was given.
enum class Holds {
  Nothing,    // at once, having copied it (a GPU upload)
  UntilNext,  // until the next buffer is committed (reads it in place)
  LastTwo,    // the last two committed
  ForAWhile,  // every buffer, for three figures at a time
};

struct Case {
  const char* name;
  Holds holds;
  std::size_t maxBuffers;
  std::size_t buffersMade;
};

// The compositor's side: its copy of the screen, updated from each commit's damage.
class FakeCompositor {
 public:
  explicit FakeCompositor(Holds holds) : holds_(holds), screen_(kSize, QImage::Format_RGB32) {
    screen_.fill(Qt::cyan);
  }

  void Show(ChainBuffer& buffer, const QRegion& damage) {
    auto& b = static_cast<FakeBuffer&>(buffer);
    ++commits;
    damagedPixels = 0;
    for (const QRect& r : damage) {
      damagedPixels += r.width() * r.height();
      QPainter p(&screen_);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(r.topLeft(), b.image(), r);
    }
    if (!b.busy_) {
      b.busy_ = true;
      b.heldPixels = b.image().copy();
      held_.push_back(&b);
    }
    if (holds_ == Holds::Nothing) ReleaseAll();
    if (holds_ == Holds::UntilNext) ReleaseDownTo(1);
    if (holds_ == Holds::LastTwo) ReleaseDownTo(2);
  }

  // Between figures; true when something was let go of.
  bool Tick(int figure) {
    if (holds_ != Holds::ForAWhile || figure % 3 != 2 || held_.empty()) return false;
    ReleaseAll();
    return true;
  }
  void ReleaseAll() { ReleaseDownTo(0); }

  const QImage& screen() const { return screen_; }
  int commits = 0;
  long damagedPixels = 0;

 private:
  void Release(FakeBuffer* b) {
    // Nothing was written into it while it was held.
    EXPECT_EQ(b->image(), b->heldPixels) << "a held buffer was drawn into";
    b->busy_ = false;
  }
  void ReleaseDownTo(std::size_t keep) {
    while (held_.size() > keep) {
      Release(held_.front());
      held_.pop_front();
    }
  }

  Holds holds_;
  QImage screen_;
  std::deque<FakeBuffer*> held_;
};

// The same random lines on the surface under test and on a plain reference one.
void DrawFigure(std::mt19937& random, ImageSurface& a, ImageSurface& b) {
  std::uniform_real_distribution<float> x(0, kSize.width()), y(0, kSize.height());
  std::uniform_int_distribution<std::uint32_t> colour(0, 0xffffff);
  const float x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
  const Color c = colour(random);
  a.Line(x1, y1, x2, y2, c);
  b.Line(x1, y1, x2, y2, c);
}

void UsePixelUnits(ImageSurface& s) {
  s.SetScaleWidth(static_cast<float>(kSize.width()));
  s.SetScaleHeight(static_cast<float>(kSize.height()));
}

class BufferChainTest : public ::testing::TestWithParam<Case> {};

TEST_P(BufferChainTest, TheScreenFollowsThePictureAndHeldBuffersStayUntouched) {
  const Case& c = GetParam();
  ImageSurface surface(QSize(1, 1));
  ImageSurface reference(kSize);
  FakeCompositor compositor(c.holds);
  std::size_t made = 0;
  BufferChain chain(
      surface,
      [&made](QSize px) {
        ++made;
        return std::make_unique<FakeBuffer>(px);
      },
      [&compositor](ChainBuffer& b, const QRegion& damage) { compositor.Show(b, damage); },
      c.maxBuffers);
  chain.Reset(kSize);
  UsePixelUnits(surface);
  UsePixelUnits(reference);
  ASSERT_TRUE(chain.Present());
  EXPECT_EQ(compositor.screen(), reference.image()) << "the first picture";

  std::mt19937 random(7);
  int waited = 0;
  for (int figure = 0; figure < 40; ++figure) {
    chain.PrepareToDraw();
    DrawFigure(random, surface, reference);
    const bool shown = chain.Present();
    // A release shows what waited for it, as the saver's release handler does.
    if (compositor.Tick(figure) && chain.HasPending()) {
      ASSERT_TRUE(chain.Present());
    }
    if (chain.HasPending()) {
      EXPECT_FALSE(shown);
      ++waited;
      continue;
    }
    ASSERT_EQ(compositor.screen(), reference.image()) << "figure " << figure;
    EXPECT_LT(compositor.damagedPixels, kSize.width() * kSize.height())
        << "figure " << figure << " damaged the whole output";
  }
  // Only a compositor that holds every buffer makes figures wait for a release.
  EXPECT_EQ(waited > 0, c.holds == Holds::ForAWhile && c.maxBuffers < 3) << waited;
  compositor.ReleaseAll();
  if (chain.HasPending()) {
    ASSERT_TRUE(chain.Present());
  }
  EXPECT_EQ(compositor.screen(), reference.image());
  EXPECT_EQ(made, c.buffersMade);
  EXPECT_EQ(surface.image(), reference.image());
}

INSTANTIATE_TEST_SUITE_P(Compositors, BufferChainTest,
                         ::testing::Values(Case{"ReleasesAtOnce", Holds::Nothing, 3, 1},
                                           Case{"HoldsUntilTheNextCommit", Holds::UntilNext, 3, 2},
                                           Case{"HoldsTheLastTwo", Holds::LastTwo, 3, 3},
                                           Case{"HoldsEverythingForAWhile", Holds::ForAWhile, 3, 3},
                                           Case{"HoldsEverythingWithTwoBuffers", Holds::ForAWhile,
                                                2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A new size starts the picture over in the back colour, all of it damaged, in
// buffers of the new size only.
TEST(BufferChain, ANewSizeShowsAFreshPictureInBuffersOfThatSize) {
  ImageSurface surface(QSize(1, 1));
  FakeCompositor compositor(Holds::UntilNext);
  std::vector<QSize> made;
  BufferChain chain(
      surface,
      [&made](QSize px) {
        made.push_back(px);
        return std::make_unique<FakeBuffer>(px);
      },
      [&compositor](ChainBuffer& b, const QRegion& damage) { compositor.Show(b, damage); }, 2);
  chain.Reset(QSize(40, 30));
  chain.PrepareToDraw();
  surface.Line(0, 0, 40, 30, Rgb(255, 0, 0));
  ASSERT_TRUE(chain.Present());

  chain.Reset(kSize);
  ASSERT_TRUE(chain.Present());
  EXPECT_EQ(compositor.damagedPixels, kSize.width() * kSize.height());
  QImage blank(kSize, QImage::Format_RGB32);
  blank.fill(QColor(surface.image().pixel(0, 0)));
  EXPECT_EQ(surface.image(), blank);
  chain.PrepareToDraw();
  ASSERT_TRUE(chain.Present());
  EXPECT_EQ(compositor.screen(), surface.image());
  ASSERT_GE(made.size(), 2u);
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i], i == 0 ? QSize(40, 30) : kSize) << "buffer " << i;
  }
  EXPECT_LE(chain.BufferCount(), 2u);
}

}  // namespace
}  // namespace orvi
