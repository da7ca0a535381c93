// SPDX-License-Identifier: MIT
// soak: runs the engine for a long time (10^6 figures unless told otherwise) on an
// image surface with the simulated clock, through every style and setting, and
// reports the resident memory at the start and the end, which must stay flat. Not a
// timed test: a program that reports figures.
//   soak [FIGURES] [WIDTHxHEIGHT]
#include <QGuiApplication>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "engine/simulated_platform.h"
#include "figures/figure_table.h"
#include "settings/memory_store.h"
#include "settings/settings.h"
#include "toolkit/image_surface.h"

namespace {

// Resident and peak resident memory of this process, in KiB.
struct Memory {
  long resident = 0, peak = 0;
};

Memory ReadMemory() {
  Memory m;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) m.resident = std::strtol(line.c_str() + 6, nullptr, 10);
    if (line.rfind("VmHWM:", 0) == 0) m.peak = std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return m;
}

class Tally final : public orvi::EngineObserver {
 public:
  explicit Tally(orvi::SimulatedPlatform& p) : p_(p) {}
  void OnFigure(int, int kind, const orvi::FigureContext&) override {
    p_.FigureStarted();
    if (kind >= 1 && kind <= 12) ++kinds[static_cast<std::size_t>(kind - 1)];
  }
  std::array<long long, 12> kinds{};

 private:
  orvi::SimulatedPlatform& p_;
};

double MiB(long kib) { return static_cast<double>(kib) / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
  const long long figures = argc > 1 ? std::atoll(argv[1]) : 1000000;
  int width = 640, height = 480;
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: soak [FIGURES] [WIDTHxHEIGHT]\n");
    return 2;
  }
  if (figures <= 0 || width <= 0 || height <= 0) {
    std::fprintf(stderr, "usage: soak [FIGURES] [WIDTHxHEIGHT]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  // Every style, both backgrounds, lines connected or not, clearing often or never;
  // one engine run per combination, in turn, until the figures are done.
  struct Run {
    const char *style, *background, *connected, *clear;
  };
  std::vector<Run> runs;
  for (const char* style : {"1", "2", "3", "4", "5"}) {
    for (const char* background : {"0", "1"}) {
      for (const char* connected : {"0", "1"}) {
        runs.push_back({style, background, connected, connected[0] == '1' ? "10" : "000"});
      }
    }
  }
  const long long perRun = std::max<long long>(1, figures / static_cast<long long>(runs.size()));

  orvi::ImageSurface surface(QSize(width, height));
  surface.SetHwnd(1);
  orvi::ModuleState state{};
  orvi::Mt64Random random;
  orvi::CurveControls curve{};
  std::array<long long, 12> kinds{};
  long long done = 0;
  Memory start{}, first{};
  start = ReadMemory();
  for (std::size_t i = 0; done < figures; ++i) {
    const Run& r = runs[i % runs.size()];
    const long long n = std::min(perRun, figures - done);
    orvi::SimulatedPlatform platform(static_cast<std::uint64_t>(n), 0, i + 1);
    orvi::MemoryStore store;
    store.Set(orvi::kAppName, orvi::kSectionName, "Speed", "9");
    store.Set(orvi::kAppName, orvi::kSectionName, "Style", r.style);
    store.Set(orvi::kAppName, orvi::kSectionName, "Background", r.background);
    store.Set(orvi::kAppName, orvi::kSectionName, "Connected", r.connected);
    store.Set(orvi::kAppName, orvi::kSectionName, "ClearFreq", r.clear);
    Tally tally(platform);
    orvi::EngineServices services{platform, store, state, random, curve, orvi::StandardFigures(),
                                  &tally};
    orvi::RunSimulated(surface, 1, services, platform);
    done += static_cast<long long>(platform.FiguresStarted());
    for (std::size_t k = 0; k < kinds.size(); ++k) kinds[k] += tally.kinds[k];
    if (i == 0) first = ReadMemory();
    if (platform.FiguresStarted() == 0) break;  // nothing more can be drawn
  }
  const Memory end = ReadMemory();

  std::printf("soak: %lld figures on a %dx%d image, %zu setting combinations\n", done, width,
              height, runs.size());
  std::printf("figures per kind:");
  for (std::size_t k = 0; k < kinds.size(); ++k) std::printf(" %zu:%lld", k + 1, kinds[k]);
  std::printf("\n");
  std::printf(
      "resident memory: start %.1f MiB, after the first run %.1f MiB, end %.1f MiB, "
      "peak %.1f MiB; growth after the first run %+.1f MiB\n",
      MiB(start.resident), MiB(first.resident), MiB(end.resident), MiB(end.peak),
      MiB(end.resident - first.resident));
  return 0;
}
