// SPDX-License-Identifier: MIT
// Shows a window and waits until it is on the screen and painted.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QWindow>

namespace orvi {

inline bool ShowExposed(QWidget& window) {
  window.show();
  const QDeadlineTimer deadline(5000);
  while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  QCoreApplication::processEvents();
  return window.windowHandle() && window.windowHandle()->isExposed();
}

}  // namespace orvi
