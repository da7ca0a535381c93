// SPDX-License-Identifier: MIT
// Each figure kind on the GDI surface at 1920 x 1080, in microseconds per figure.
// usage: bench_gdi_kinds [SECONDS_PER_KIND]
#include <cstdlib>

#include "surface_kinds.h"
#include "win32/gdi_surface.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0.5;
  orvi::GdiSurface surface(1920, 1080);
  orvi::bench::PrintKindTimes(orvi::bench::TimeAllKinds(surface, 1, seconds));
  return 0;
}
