// SPDX-License-Identifier: MIT
// The baseline for the saver's own cost: the same toolkit showing one empty window
// over the primary screen, with the saver's window flags, until it is ended.
// With --wake-every MS it also waits between wakes as the engine waits between
// figures, through the engine's own platform, and draws nothing: what the toolkit
// charges for sleeping and waking once a figure.
#include <QApplication>
#include <QScreen>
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
  // The engine's loop between two figures: wait out the delay, then yield.
  orvi::QtEnginePlatform platform;
  const auto wanted = static_cast<std::uint32_t>(wakeEveryMs);
  for (;;) {
    const std::uint32_t tick = platform.TickCount();
    for (std::uint32_t elapsed = 0; elapsed < wanted; elapsed = platform.TickCount() - tick) {
      platform.WaitForEvents(wanted - elapsed);
    }
    platform.Yield();
  }
}
