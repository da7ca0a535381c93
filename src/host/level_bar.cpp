// SPDX-License-Identifier: MIT
#include "host/level_bar.h"

#include <algorithm>
#include <cmath>

namespace orvi {

LevelBar::LevelBar(const ControlRange& range, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), unit_(range.step) {
  // A plain scroll bar keeps its smallest value at the top; negated positions put
  // the largest there and keep the arrows, the keys and the wheel all agreeing.
  setRange(-(range.highest / unit_), -(range.lowest / unit_));
  setSingleStep(1);
  setPageStep(std::max(1, range.largeChange / unit_));
  setFocusPolicy(Qt::StrongFocus);
}

int LevelBar::Value() const { return -value() * unit_; }

void LevelBar::SetValue(int value) {
  setValue(-static_cast<int>(std::nearbyint(static_cast<double>(value) / unit_)));
}

void LevelBar::OnChange(std::function<void(int)> handler) {
  connect(this, &QAbstractSlider::valueChanged, this,
          [this, handler = std::move(handler)](int) { handler(Value()); });
}

}  // namespace orvi
