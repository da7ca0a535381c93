// SPDX-License-Identifier: MIT
// The settings dialog's level control: a vertical scroll bar with its larger
// values at the top.
#pragma once

#include <QScrollBar>
#include <functional>

#include "settings/setting_table.h"

namespace orvi {

// A vertical scroll bar used as a level: larger values at the top, so the up
// arrow, the up key and the wheel turned away all raise the value. Its values are
// the multiples of unit from lowest to highest; every position is one of them.
class LevelBar : public QScrollBar {
 public:
  LevelBar(const ControlRange& range, QWidget* parent);
  int Value() const;
  // Raises the change handler only when the value changes.
  void SetValue(int value);
  void OnChange(std::function<void(int)> handler);

 private:
  int unit_;
};

}  // namespace orvi
