// SPDX-License-Identifier: MIT
#include "engine/pen_spans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace orvi {

namespace {

// Rows and columns are sampled a little below and right of the pixel's centre, so
// that an edge through the centres takes the pixels on one side only.
constexpr double kBias = 1.0 / 1024;

// A closed interval of x on one row.
struct Interval {
  double lo, hi;
};

void Widen(std::optional<Interval>& into, Interval i) {
  if (!into) {
    into = i;
  } else {
    into->lo = std::min(into->lo, i.lo);
    into->hi = std::max(into->hi, i.hi);
  }
}

std::optional<Interval> DiscRow(double cx, double cy, double r, double y) {
  const double dy = y - cy;
  if (r <= 0 || std::fabs(dy) > r) return std::nullopt;
  const double dx = std::sqrt(r * r - dy * dy);
  return Interval{cx - dx, cx + dx};
}

// The whole pixels whose sampled x lies in [lo, hi), within the image.
void Emit(int y, double lo, double hi, int clipWidth, std::vector<PixelSpan>& out) {
  const double first = std::max(std::ceil(lo - kBias), 0.0);
  const double end = std::min(std::ceil(hi - kBias), static_cast<double>(clipWidth));
  if (first < end) out.push_back({y, static_cast<int>(first), static_cast<int>(end)});
}

// The rows of the image that a shape from top to bottom (in continuous rows) meets.
bool Rows(double top, double bottom, int clipHeight, int& first, int& last) {
  const double f = std::max(std::floor(top) - 1, 0.0);
  const double l = std::min(std::ceil(bottom) + 1, static_cast<double>(clipHeight) - 1);
  if (f > l) return false;
  first = static_cast<int>(f);
  last = static_cast<int>(l);
  return true;
}

}  // namespace

void LineSpans(int ax, int ay, int bx, int by, int width, int clipWidth, int clipHeight,
               std::vector<PixelSpan>& out) {
  const double h = width / 2.0;
  const double dx = static_cast<double>(bx) - ax, dy = static_cast<double>(by) - ay;
  const double length = std::hypot(dx, dy);
  // The band between the two ends: a rectangle of the pen's width along the segment.
  double corner[4][2] = {};
  if (length > 0) {
    const double nx = -dy / length * h, ny = dx / length * h;
    const double c[4][2] = {
        {ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}};
    std::copy(&c[0][0], &c[0][0] + 8, &corner[0][0]);
  }
  int first = 0, last = 0;
  if (!Rows(std::min(ay, by) - h, std::max(ay, by) + h, clipHeight, first, last)) return;
  for (int row = first; row <= last; ++row) {
    const double y = row + kBias;
    std::optional<Interval> span;
    if (auto i = DiscRow(ax, ay, h, y)) Widen(span, *i);
    if (auto i = DiscRow(bx, by, h, y)) Widen(span, *i);
    if (length > 0) {
      for (int e = 0; e < 4; ++e) {
        const double* p = corner[e];
        const double* q = corner[(e + 1) % 4];
        if (y < std::min(p[1], q[1]) || y > std::max(p[1], q[1])) continue;
        if (p[1] == q[1]) {
          Widen(span, Interval{std::min(p[0], q[0]), std::max(p[0], q[0])});
        } else {
          const double x = p[0] + (y - p[1]) * (q[0] - p[0]) / (q[1] - p[1]);
          Widen(span, Interval{x, x});
        }
      }
    }
    if (span) Emit(row, span->lo, span->hi, clipWidth, out);
  }
}

void RingSpans(int cx, int cy, int radius, int width, int clipWidth, int clipHeight,
               std::vector<PixelSpan>& out) {
  const double outer = radius + width / 2.0, inner = radius - width / 2.0;
  int first = 0, last = 0;
  if (!Rows(cy - outer, cy + outer, clipHeight, first, last)) return;
  for (int row = first; row <= last; ++row) {
    const double y = row + kBias;
    const auto o = DiscRow(cx, cy, outer, y);
    if (!o) continue;
    const auto hole = DiscRow(cx, cy, inner, y);
    if (hole && hole->lo < hole->hi) {
      Emit(row, o->lo, hole->lo, clipWidth, out);
      Emit(row, hole->hi, o->hi, clipWidth, out);
    } else {
      Emit(row, o->lo, o->hi, clipWidth, out);
    }
  }
}

void DiscSpans(int cx, int cy, int radius, int clipWidth, int clipHeight,
               std::vector<PixelSpan>& out) {
  int first = 0, last = 0;
  if (!Rows(cy - static_cast<double>(radius), cy + static_cast<double>(radius), clipHeight, first,
            last)) {
    return;
  }
  for (int row = first; row <= last; ++row) {
    if (const auto i = DiscRow(cx, cy, radius, row + kBias)) {
      Emit(row, i->lo, i->hi, clipWidth, out);
    }
  }
}

}  // namespace orvi

namespace orvi {

namespace {

// Steps along the longer axis (the major one) of a segment in 26.6 fixed point.
class ThinLine {
 public:
  ThinLine(bool steep, std::span<const int> dashes, int clipWidth, int clipHeight,
           std::vector<PixelSpan>& out)
      : steep_(steep), dashes_(dashes), width_(clipWidth), height_(clipHeight), out_(out) {}

  void Draw(std::int64_t major1, std::int64_t minor1, std::int64_t major2, std::int64_t minor2,
            bool withEnd) {
    const bool reversed = major1 > major2;
    if (reversed) {
      std::swap(major1, major2);
      std::swap(minor1, minor2);
    }
    const std::int64_t step = ((minor2 - minor1) * 65536) / (major2 - major1);
    std::int64_t minor = minor1 * 1024;
    if (withEnd) {
      // Half a pixel more at both ends takes in the end points' own pixels.
      major1 -= 32;
      minor -= step >> 1;
      major2 += 32;
    }
    std::int64_t m = (major1 + 32) >> 6;
    const std::int64_t last = (major2 + 32) >> 6;
    if (m == last) return;
    minor += ((m * 64 + (step > 0 ? 32 : 0) - major1) * step) >> 6;
    StartDashes(reversed, (last - m) * 64);
    do {
      if (DashOn()) Pixel(m, minor >> 16);
      NextDash();
      minor += step;
    } while (++m < last);
  }

 private:
  // The pattern as the ends of its dashes and gaps, in 64ths of a pixel from its
  // start, in the order the segment's pixels meet it.
  void StartDashes(bool reversed, std::int64_t length) {
    if (dashes_.empty()) return;
    count_ = std::min(dashes_.size(), ends_.size());
    std::int64_t total = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      total += 64 * std::max(1, dashes_[reversed ? count_ - 1 - i : i]);
      ends_[i] = total;
    }
    // Drawn from its far end, the pattern still starts at the segment's first point.
    offset_ = ((reversed ? total - length + 32 : 32) % total + total) % total;
    firstOn_ = reversed ? 1 : 0;
    index_ = 0;
    while (offset_ >= ends_[index_]) ++index_;
  }
  bool DashOn() const { return dashes_.empty() || (index_ & 1) == firstOn_; }
  void NextDash() {
    if (dashes_.empty()) return;
    offset_ += 64;
    if (offset_ >= ends_[index_]) index_ = (index_ + 1) % count_;
    offset_ %= ends_[count_ - 1];
  }
  void Pixel(std::int64_t major, std::int64_t minor) {
    const std::int64_t x = steep_ ? minor : major, y = steep_ ? major : minor;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    if (!out_.empty() && out_.back().y == py) {
      PixelSpan& run = out_.back();
      if (run.x1 == px) {
        ++run.x1;
        return;
      }
      if (run.x0 == px + 1) {
        --run.x0;
        return;
      }
    }
    out_.push_back({py, px, px + 1});
  }

  bool steep_;
  std::span<const int> dashes_;
  int width_, height_;
  std::vector<PixelSpan>& out_;
  // At most this many dashes and gaps, the rest of a longer pattern left out.
  std::array<std::int64_t, 8> ends_{};
  std::size_t count_ = 0;
  std::int64_t offset_ = 0;
  std::size_t index_ = 0;
  std::size_t firstOn_ = 0;
};

// Moves an end of the segment onto the bound `at` of one axis (u), the other (v)
// following the segment; false when both ends lie beyond the bound.
bool ClipEnd(double& u1, double& v1, double u2, double v2, double at, bool below) {
  if (below ? !(u1 < at) : !(u1 > at)) return true;
  if (below ? u2 <= at : u2 >= at) return false;
  v1 += (v2 - v1) / (u2 - u1) * (at - u1);
  u1 = at;
  return true;
}

}  // namespace

void ThinLineSpans(int ax, int ay, int bx, int by, bool withEnd, std::span<const int> dashes,
                   int clipWidth, int clipHeight, std::vector<PixelSpan>& out) {
  if (ax == bx && ay == by) {
    if (ax >= 0 && ay >= 0 && ax < clipWidth && ay < clipHeight) out.push_back({ay, ax, ax + 1});
    return;
  }
  double x1 = ax, y1 = ay, x2 = bx, y2 = by;
  // A pixel's margin round the image, where the points' steps still count as
  // they would unclipped.
  const double xmin = -1, xmax = clipWidth + 1.0, ymin = -1, ymax = clipHeight + 1.0;
  bool inside = true;
  if (x1 < xmin) {
    inside = ClipEnd(x1, y1, x2, y2, xmin, true);
  } else {
    inside = ClipEnd(x1, y1, x2, y2, xmax, false);
  }
  if (inside) {
    // The far end is moved whatever lies beyond it.
    if (x2 < xmin) {
      ClipEnd(x2, y2, x1, y1, xmin, true);
    } else if (x2 > xmax) {
      ClipEnd(x2, y2, x1, y1, xmax, false);
    }
    if (y1 < ymin) {
      inside = ClipEnd(y1, x1, y2, x2, ymin, true);
    } else {
      inside = ClipEnd(y1, x1, y2, x2, ymax, false);
    }
  }
  if (!inside) return;
  if (y2 < ymin) {
    ClipEnd(y2, x2, y1, x1, ymin, true);
  } else if (y2 > ymax) {
    ClipEnd(y2, x2, y1, x1, ymax, false);
  }
  const auto fixed = [](double v) { return static_cast<std::int64_t>(static_cast<int>(v * 64.)); };
  const std::int64_t fx1 = fixed(x1), fy1 = fixed(y1), fx2 = fixed(x2), fy2 = fixed(y2);
  const bool steep = std::llabs(fx2 - fx1) < std::llabs(fy2 - fy1);
  if (!steep && fx1 == fx2) return;
  ThinLine line(steep, dashes, clipWidth, clipHeight, out);
  if (steep) {
    line.Draw(fy1, fx1, fy2, fx2, withEnd);
  } else {
    line.Draw(fx1, fy1, fx2, fy2, withEnd);
  }
}

namespace {

// A run of the image's row, cut to the image; a run of no pixels is left out.
void Clipped(int y, int x0, int length, int clipWidth, int clipHeight,
             std::vector<PixelSpan>& out) {
  if (y < 0 || y >= clipHeight) return;
  const int first = std::max(x0, 0), end = std::min(x0 + length, clipWidth);
  if (first < end) out.push_back({y, first, end});
}

// The pixels of the ring's four quarters for a step of the midpoint rule: `length`
// pixels from x (right of the centre) on the row y above the centre, and their
// mirror images; with the fill between the left and right runs.
void RingStep(int cx, int cy, int x, int y, int length, int clipWidth, int clipHeight,
              std::vector<PixelSpan>& ring, std::vector<PixelSpan>* inside) {
  if (length == 0) return;
  const int top = cy - y, bottom = cy + y, right = cx + x;
  const int left = cx - x - length + 1, leftLength = std::min(length, right - left);
  const bool oneRow = top >= bottom;
  if (inside && left + leftLength < right) {
    const int from = left + leftLength - 1, length = std::max(0, right - from);
    Clipped(top, from, length, clipWidth, clipHeight, *inside);
    if (!oneRow) Clipped(bottom, from, length, clipWidth, clipHeight, *inside);
  }
  Clipped(top, left, leftLength, clipWidth, clipHeight, ring);
  Clipped(top, right, length, clipWidth, clipHeight, ring);
  if (oneRow) return;
  Clipped(bottom, left, leftLength, clipWidth, clipHeight, ring);
  Clipped(bottom, right, length, clipWidth, clipHeight, ring);
}

}  // namespace

void ThinRingSpans(int cx, int cy, int radius, int clipWidth, int clipHeight,
                   std::vector<PixelSpan>& ring, std::vector<PixelSpan>* inside) {
  if (radius < 1) return;
  // From the top of the circle clockwise to its right: first a row at a time while
  // the curve is flatter than 45 degrees, then a pixel a row.
  const double r = radius, r2 = r * r;
  double d = r2 - r2 * r + 0.25 * r2;
  int x = 0, y = radius, start = 0;
  while (r2 * (2 * y - 1) > 2 * r2 * (x + 1)) {
    if (d < 0) {
      d += r2 * (2 * x + 3);
      ++x;
    } else {
      d += r2 * (2 * x + 3) + r2 * (-2 * y + 2);
      RingStep(cx, cy, start, y, x - start + 1, clipWidth, clipHeight, ring, inside);
      start = ++x;
      --y;
    }
  }
  RingStep(cx, cy, start, y, x - start + 1, clipWidth, clipHeight, ring, inside);
  d = r2 * (x + 0.5) * (x + 0.5) + r2 * ((y - 1.0) * (y - 1.0) - r2);
  while (y > 0) {
    if (d < 0) {
      d += r2 * (2 * x + 2) + r2 * (-2 * y + 3);
      ++x;
    } else {
      d += r2 * (-2 * y + 3);
    }
    --y;
    RingStep(cx, cy, x, y, 1, clipWidth, clipHeight, ring, inside);
  }
}

void ThinBoxSpans(int x0, int y0, int x1, int y1, int clipWidth, int clipHeight,
                  std::vector<PixelSpan>& box, std::vector<PixelSpan>* inside) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // A box of one point has no sides to draw.
  if (x0 == x1 && y0 == y1) return;
  // The painter closes the bottom right corner of a box more than a row high only
  // while the bottom side's far end lies within a pixel of the image.
  const int bottomRight = x0 < -1 ? 0 : 1;
  const int top = std::max(y0, -1), bottom = std::min(y1, clipHeight);
  for (int y = top; y <= bottom; ++y) {
    if (y == y0) {
      Clipped(y, x0, x1 - x0 + 1, clipWidth, clipHeight, box);
    } else if (y == y1) {
      Clipped(y, x0, x1 - x0 + bottomRight, clipWidth, clipHeight, box);
    } else {
      Clipped(y, x0, 1, clipWidth, clipHeight, box);
      if (inside) Clipped(y, x0 + 1, x1 - x0 - 1, clipWidth, clipHeight, *inside);
      Clipped(y, x1, 1, clipWidth, clipHeight, box);
    }
  }
}

std::span<const int> ThinPenDashes(DrawStyle style) {
  static constexpr int kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6},
                       kDashDotDot[] = {9, 3, 3, 3, 3, 3};
  // By style, from solid on.
  static constexpr std::span<const int> kPatterns[] = {{}, kDash, kDot, kDashDot, kDashDotDot};
  const auto index = static_cast<std::size_t>(style);
  return index < std::size(kPatterns) ? kPatterns[index] : std::span<const int>{};
}

}  // namespace orvi
