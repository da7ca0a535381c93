// SPDX-License-Identifier: MIT
// The baseline for the saver's own cost: the same toolkit showing one empty window
// over the primary screen, with the saver's window flags, until it is ended.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                              Qt::X11BypassWindowManagerHint);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, Qt::darkGray);
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  if (QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->geometry());
  window.show();
  return app.exec();
}
