// SPDX-License-Identifier: MIT
#include "toolkit/cursor_display.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>

namespace orvi {

namespace {

// The count, and whether the blank cursor overrides the others for it.
struct CursorDisplay {
  int count = 0;
  bool hidden = false;
};

CursorDisplay& Cursor() {
  static CursorDisplay cursor;
  return cursor;
}

}  // namespace

int ShowCursor(bool show) {
  CursorDisplay& cursor = Cursor();
  cursor.count += show ? 1 : -1;
  const bool hide = cursor.count < 0;
  if (hide && !cursor.hidden && qGuiApp) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    cursor.hidden = true;
  } else if (!hide && cursor.hidden && qGuiApp) {
    QGuiApplication::restoreOverrideCursor();
    cursor.hidden = false;
  }
  return cursor.count;
}

int CursorDisplayCount() { return Cursor().count; }

void KeepCursorHiddenOnEnter() {
  if (!Cursor().hidden || !qGuiApp ||
      !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    return;
  }
  // The same cursor again would be no change. On the way to it, a cursor of one
  // clear pixel: nothing shows even should the compositor draw it.
  QPixmap clear(1, 1);
  clear.fill(Qt::transparent);
  QGuiApplication::changeOverrideCursor(QCursor(clear));
  QGuiApplication::changeOverrideCursor(QCursor(Qt::BlankCursor));
}

}  // namespace orvi
