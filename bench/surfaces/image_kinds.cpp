// SPDX-License-Identifier: MIT
// Each figure kind on the Qt image surface at 1920 x 1080, in microseconds per
// figure: the figures of bench_gdi_kinds, to set beside them.
// usage: bench_image_kinds [SECONDS_PER_KIND]
#include <QGuiApplication>
#include <cstdlib>

#include "surface_kinds.h"
#include "toolkit/image_surface.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0.5;
  orvi::ImageSurface surface(QSize(1920, 1080));
  orvi::bench::PrintKindTimes(orvi::bench::TimeAllKinds(surface, 1, seconds));
  return 0;
}
