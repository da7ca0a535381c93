// SPDX-License-Identifier: MIT
#include "host/hack_view.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>

namespace orvi {

namespace {

constexpr int kPad = 4;

QFont OverlayFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

}  // namespace

// Drawn in the window's buffer, the corner's box would go into the picture itself,
// and each text would darken the ones before it instead of replacing them. Apart,
// every paint of the corner starts from the picture as it is.
HackView::HackView(bool withOverlay)
    : SurfaceView(nullptr, withOverlay ? Showing::Apart : Showing::FromSharedPicture) {}

void HackView::SetOverlay(const QString& text) {
  const QRect before = OverlayRect();
  overlay_ = text;
  update(before | OverlayRect());
}

QRect HackView::OverlayRect() const {
  if (overlay_.isEmpty()) return {};
  const QFontMetrics m(OverlayFont());
  const QRect text =
      m.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, overlay_);
  return QRect(0, height() - text.height() - 2 * kPad, text.width() + 2 * kPad,
               text.height() + 2 * kPad);
}

void HackView::closeEvent(QCloseEvent* event) {
  Unregister();
  event->accept();
}

void HackView::paintEvent(QPaintEvent* event) {
  SurfaceView::paintEvent(event);
  if (overlay_.isEmpty() || !event->rect().intersects(OverlayRect())) return;
  QPainter p(this);
  p.setFont(OverlayFont());
  const QRect box = OverlayRect();
  p.fillRect(box, QColor(0, 0, 0, 160));
  p.setPen(Qt::white);
  p.drawText(box.adjusted(kPad, kPad, -kPad, -kPad), Qt::AlignLeft | Qt::AlignTop, overlay_);
}

}  // namespace orvi
