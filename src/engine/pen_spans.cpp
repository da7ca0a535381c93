// SPDX-License-Identifier: MIT
#include "engine/pen_spans.h"

#include <algorithm>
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
