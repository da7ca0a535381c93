// SPDX-License-Identifier: MIT
#include "host/program_icon.h"

#include <QGuiApplication>

namespace orvi {

// Offers the picture at 48 and 256 pixels in one icon, so the toolkit can choose by size.
QIcon ProgramIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/orvi/icons/orvi-48.png"), QSize(48, 48));
  icon.addFile(QStringLiteral(":/orvi/icons/orvi-256.png"), QSize(256, 256));
  return icon;
}

void SetProgramIdentity() {
  // The entry installed as share/applications/orvi.desktop.
  QGuiApplication::setDesktopFileName(QStringLiteral("orvi"));
  // The default for windows that set no icon themselves.
  QGuiApplication::setWindowIcon(ProgramIcon());
}

}  // namespace orvi
