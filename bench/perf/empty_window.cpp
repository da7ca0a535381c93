// SPDX-License-Identifier: MIT
// The baseline for the saver's own cost: the same toolkit showing one empty window
// over the primary screen, with the saver's window flags, until it is ended.
// With --wake-every MS it also wakes as the saver wakes for each figure, from a
// precise single-shot timer of the event loop re-armed at each wake, and draws
// nothing: what the toolkit charges for sleeping and waking once a figure.
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "toolkit/qt_platform.h"

int main(int argc, char** argv) {
  int wakeEveryMs = 0;
  if (argc == 3 && std::strcmp(argv[1], "--wake-every") == 0) wakeEveryMs = std::atoi(argv[2]);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                              Qt::X11BypassWindowManagerHint);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, Qt::darkGray);
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  if (QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->geometry());
  window.show();
  if (wakeEveryMs <= 0) return app.exec();
  // The step timer's round between two figures: wake when due, re-arm for the next.
  orvi::QtEnginePlatform platform;
  const auto wanted = static_cast<std::uint32_t>(wakeEveryMs);
  std::uint32_t due = platform.TickCount() + wanted;
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wake, &QTimer::timeout, [&] {
    const std::uint32_t now = platform.TickCount();
    const std::uint32_t left = due - now;  // modulo 2^32
    if (left > 0 && left <= wanted) {      // early: not due yet
      wake.start(static_cast<int>(left));
      return;
    }
    due = now + wanted;
    wake.start(wakeEveryMs);
  });
  wake.start(wakeEveryMs);
  return app.exec();
}
