// SPDX-License-Identifier: MIT
// The image surface's picture: its own image or the caller's, its size, scale and
// density, the painter kept open on it, and the pixels touched since the last
// repaint.
#include "toolkit/image_surface.h"

#include <QPainter>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "toolkit/image_surface_pixels.h"

namespace orvi {

namespace {

qint64 Area(const QRect& r) { return static_cast<qint64>(r.width()) * r.height(); }

}  // namespace

// An empty size still gives an image of 1 by 1. Rescale has to run before Fill, because Touch
// clips to the width and height it stores.
ImageSurface::ImageSurface(QSize size, double dotsPerInch, Antialiasing antialiasing)
    : own_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32),
      dpi_(dotsPerInch),
      antialiasing_(antialiasing) {
  SetDensity(own_);
  Rescale();
  Fill(BackColor());
  UpdateFont();
}

ImageSurface::ImageSurface(ImageSurface&& other) noexcept
    : Surface(other),
      dpi_(other.dpi_),
      antialiasing_(other.antialiasing_),
      fonts_(std::move(other.fonts_)),
      faceTables_(std::move(other.faceTables_)),
      font_(other.font_),
      dirty_(std::move(other.dirty_)),
      onDirty_(std::move(other.onDirty_)) {
  other.EndPainting();
  own_ = std::move(other.own_);
  Retarget(other.target_ == &other.own_ ? &own_ : other.target_);
  other.Retarget(&other.own_);
  other.font_ = nullptr;
}

ImageSurface::~ImageSurface() { EndPainting(); }

void ImageSurface::SetDotsPerInch(double dotsPerInch) {
  EndPainting();
  dpi_ = dotsPerInch;
  // Text is measured and drawn at the image's density: the fonts measured so far
  // no longer hold.
  SetDensity(*target_);
  fonts_.clear();
  // The entry it pointed to is gone, and a new one could be allocated at the same address and be
  // mistaken for the font already set.
  painterFont_ = nullptr;
  UpdateFont();
}

void ImageSurface::SetDensity(QImage& image) const {
  // Qt keeps the density per metre: 96 dots per inch become 3780.
  const int dotsPerMeter = static_cast<int>(std::lround(dpi_ / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
}

void ImageSurface::Retarget(QImage* target) {
  target_ = target;
  Rescale();
}

// Caches the factors that ToPixels multiplies by: 800 pixels over a scale width of 400 give 2
// pixels per unit. It must run again whenever the target or either scale changes, since drawing
// does not recompute them.
void ImageSurface::Rescale() {
  width_ = target_->width();
  height_ = target_->height();
  perUnitX_ = width_ / static_cast<double>(ScaleWidth());
  perUnitY_ = height_ / static_cast<double>(ScaleHeight());
}

double ImageSurface::PixelsPerUnitX() const {
  assert(width_ == target_->width());
  return perUnitX_;
}
double ImageSurface::PixelsPerUnitY() const {
  assert(height_ == target_->height());
  return perUnitY_;
}

void ImageSurface::SetScaleWidth(float w) {
  Surface::SetScaleWidth(w);
  Rescale();
}

void ImageSurface::SetScaleHeight(float h) {
  Surface::SetScaleHeight(h);
  Rescale();
}

QPointF ImageSurface::ToPixels(float x, float y) const {
  return {WholePixel(x * PixelsPerUnitX()), WholePixel(y * PixelsPerUnitY())};
}

QPainter& ImageSurface::Painter() {
  if (!painter_) {
    moved_ = QImage();
    painter_ = std::make_unique<QPainter>(target_);
    // A new QPainter starts with Qt's defaults, so what was remembered for the last one no longer
    // applies and has to be set again on first use.
    pen_.reset();
    brush_.reset();
    painterFont_ = nullptr;
    smooth_.reset();
  }
  return *painter_;
}

void ImageSurface::EndPainting() const { painter_.reset(); }

void ImageSurface::Touch(const QRectF& pixels) {
  // The whole pixels under the rectangle and a margin, within the image.
  const double margin = DrawWidth() / 2.0 + 2.0;
  // A line of width 1 from (10, 10) to (20, 10) gets a margin of 2.5 and marks x from 7 to 23 and
  // y from 7 to 13. Normalizing comes first because a line may run leftwards or upwards.
  const QRectF wide = pixels.normalized().adjusted(-margin, -margin, margin, margin);
  const int left = std::max(0, static_cast<int>(std::floor(wide.x())));
  const int top = std::max(0, static_cast<int>(std::floor(wide.y())));
  const int right = std::min(width_, static_cast<int>(std::ceil(wide.x() + wide.width())));
  const int bottom = std::min(height_, static_cast<int>(std::ceil(wide.y() + wide.height())));
  if (left < right && top < bottom) AddDirty(QRect(left, top, right - left, bottom - top));
}

// Overlapping rectangles become one; past the bound the pair whose union adds the
// least area merges, so that a repaint sends a few rectangles, not hundreds.
void ImageSurface::AddDirty(const QRect& touched) {
  const bool wasClean = dirty_.empty();
  for (const QRect& d : dirty_) {
    if (d.contains(touched)) return;
  }
  QRect r = touched;
  // Each pass takes one rectangle out of the list and into r, then searches again, as the grown r
  // may reach others that it missed before. The loop ends once r overlaps none and there is room
  // for it, so the stored rectangles stay disjoint and within kMaxDirtyRects.
  for (;;) {
    auto overlap = std::find_if(dirty_.begin(), dirty_.end(),
                                [&r](const QRect& d) { return d.intersects(r); });
    if (overlap != dirty_.end()) {
      r = r.united(*overlap);
      dirty_.erase(overlap);
      continue;
    }
    if (dirty_.size() < static_cast<std::size_t>(kMaxDirtyRects)) break;
    auto cheapest =
        std::min_element(dirty_.begin(), dirty_.end(), [&r](const QRect& a, const QRect& b) {
          // Compares growth, not size: joining a 10 by 10 square with another whose left edge is
          // 20 pixels further right covers 300 pixels, a growth of 200.
          return Area(a.united(r)) - Area(a) < Area(b.united(r)) - Area(b);
        });
    r = r.united(*cheapest);
    dirty_.erase(cheapest);
  }
  dirty_.push_back(r);
  // Called only on the step from clean to dirty; further drawing stays silent until the rectangles
  // are taken or cleared.
  if (wasClean && onDirty_) onDirty_();
}

void ImageSurface::Fill(Color c) {
  EndPainting();
  target_->fill(ToQColor(c));
  Touch(QRectF(target_->rect()));
}

const QImage& ImageSurface::image() const {
  EndPainting();
  return *target_;
}

void ImageSurface::Resize(QSize size) {
  EndPainting();
  own_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  ResizeInto(&own_);
}

void ImageSurface::UseImage(QImage* target) {
  EndPainting();
  dirty_.clear();
  if (!target) {
    // The new image takes over the size of the one in use until now, but not its pixels.
    own_ = QImage(target_->size(), QImage::Format_RGB32);
    SetDensity(own_);
    Retarget(&own_);
    Fill(BackColor());
    return;
  }
  Retarget(target);
  SetDensity(*target_);
  // The caller's image replaces the surface's own, which need not be kept.
  own_ = QImage();
  Touch(QRectF(target_->rect()));
}

void ImageSurface::ResizeInto(QImage* target) {
  EndPainting();
  Retarget(target);
  SetDensity(*target_);
  // The caller's image replaces the surface's own, which need not be kept.
  if (target_ != &own_) own_ = QImage();
  // Rectangles from the old size could lie outside the new image; Fill then marks the whole of it.
  dirty_.clear();
  Fill(BackColor());
}

bool ImageSurface::MoveInto(QImage* target) {
  // The pixels are copied as raw 4-byte values, so size and format have to fit, and an equal
  // density keeps the measured fonts valid. On false nothing has changed and the surface goes on
  // with its present image.
  if (!target || target == target_ || target->size() != target_->size() ||
      (target->format() != QImage::Format_RGB32 &&
       target->format() != QImage::Format_ARGB32_Premultiplied) ||
      target->dotsPerMeterX() != target_->dotsPerMeterX() ||
      target->dotsPerMeterY() != target_->dotsPerMeterY()) {
    return false;
  }
  EndPainting();
  const QImage& from = *target_;
  const auto rowBytes = static_cast<std::size_t>(from.width()) * 4;
  // Copied row by row, as the two images may pad their rows differently. The dirty rectangles are
  // kept, because the picture is the same.
  for (int y = 0; y < from.height(); ++y)
    std::memcpy(target->scanLine(y), from.constScanLine(y), rowBytes);
  Retarget(target);
  // Giving back the old pixels takes a while; it waits for the next drawing, so
  // that the window's first frame is not kept waiting.
  moved_ = std::move(own_);
  own_ = QImage();
  return true;
}

void ImageSurface::MoveOut() {
  if (!InCallersImage()) return;
  EndPainting();
  // The copy has to be made before Retarget, while target_ still points to the caller's image.
  own_ = target_->copy();
  Retarget(&own_);
}

void ImageSurface::SetPicture(const QImage& picture) {
  EndPainting();
  {
    // The picture is stretched to the whole image. The inner block ends this painter before Touch
    // can call onDirty_, whose receiver may want the image.
    QPainter p(target_);
    p.drawImage(target_->rect(), picture);
  }
  Touch(QRectF(target_->rect()));
}

void ImageSurface::AdoptPicture(QImage picture) {
  if (picture.isNull()) {
    Resize(QSize(1, 1));
    return;
  }
  EndPainting();
  if (picture.format() != QImage::Format_RGB32) {
    picture = std::move(picture).convertToFormat(QImage::Format_RGB32);
  }
  // The surface takes the picture's size, where SetPicture keeps its own.
  own_ = std::move(picture);
  SetDensity(own_);
  Retarget(&own_);
  dirty_.clear();
  Touch(QRectF(own_.rect()));
}

std::vector<QRect> ImageSurface::TakeDirtyRects() {
  std::vector<QRect> rects;
  rects.swap(dirty_);
  return rects;
}

QRect ImageSurface::TakeDirtyRect() {
  QRect r;
  // Uniting with a null rectangle gives the other one, so the result is null when nothing was
  // dirty.
  for (const QRect& d : TakeDirtyRects()) r = r.united(d);
  return r;
}

}  // namespace orvi
