// SPDX-License-Identifier: MIT
// orvi-render: runs the engine on an image with a simulated clock and writes a PNG,
// or records the figures as they come, as an animated WebP. Needs no display.
#include <unistd.h>
#include <QGuiApplication>
#include <QSaveFile>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/version.h"
#include "engine/engine.h"
#include "engine/simulated_platform.h"
#include "figures/figure_table.h"
#include "recording.h"
#include "settings/memory_store.h"
#include "toolkit/image_surface.h"
#include "toolkit/settings_file.h"

namespace {

constexpr const char* kUsage =
    "usage: orvi-render -o FILE.png [--size WxH] [--figures N] [--seed S] [--divisor 1|3]\n"
    "                   [--kind K] [--set KEY=TEXT]... [--user-settings]\n"
    "       orvi-render --record SECONDS -o FILE.webp [--speed 1..9] [--size WxH]\n"
    "                   [--seed S] [--divisor 1|3] [--kind K] [--set KEY=TEXT]...\n"
    "       orvi-render --help | --version\n"
    "\n"
    "Draws N figures (60 unless --figures says) on a WxH image (1920x1080) with a\n"
    "simulated clock and writes them to FILE.png. Needs no display.\n"
    "  --seed S        the random generator's seed (the clock's when left off)\n"
    "  --divisor 1|3   pen widths and sizes as full screen (1) or as a preview (3)\n"
    "  --kind K        every figure of kind K, 1 to 12\n"
    "  --set KEY=TEXT  a stored setting for this run (Speed, Background, Connected,\n"
    "                  ClearFreq, Style); the others are missing\n"
    "  --user-settings the settings you stored with the dialog\n"
    "  --record SECONDS  an animated WebP of that many seconds of the saver on the\n"
    "                  simulated clock, each figure shown when it is drawn\n"
    "  --speed N       the draw speed, 1 (slowest) to 9, as --set Speed=N\n";

struct Options {
  std::string output;
  int width = 1920, height = 1080;
  std::uint64_t figures = 60;
  std::optional<std::uint32_t> seed;
  std::int16_t divisor = 1;
  int kind = 0;
  std::vector<std::pair<std::string, std::string>> sets;
  bool userSettings = false;
  int recordSeconds = 0;  // 0: a still
  bool figuresGiven = false;
};

Options Parse(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--user-settings") {
      o.userSettings = true;
      continue;
    }
    if (a != "-o" && a != "--size" && a != "--figures" && a != "--seed" && a != "--divisor" &&
        a != "--kind" && a != "--set" && a != "--record" && a != "--speed") {
      throw orvi::UsageError("unknown option " + orvi::Quoted(a));
    }
    if (i + 1 >= args.size()) throw orvi::UsageError(a + " needs a value");
    const std::string& v = args[++i];
    if (a == "-o") {
      o.output = v;
    } else if (a == "--size") {
      const auto x = v.find('x');
      if (x == std::string::npos)
        throw orvi::UsageError("--size takes WxH, not " + orvi::Quoted(v));
      o.width = orvi::ParseInteger<int>(v.substr(0, x), 1, 16384, "--size width");
      o.height = orvi::ParseInteger<int>(v.substr(x + 1), 1, 16384, "--size height");
    } else if (a == "--figures") {
      o.figures = orvi::ParseInteger<std::uint64_t>(v, 0, 10'000'000, "--figures");
      o.figuresGiven = true;
    } else if (a == "--record") {
      o.recordSeconds = orvi::ParseInteger<int>(v, 1, orvi::kMaxRecordSeconds, "--record");
    } else if (a == "--speed") {
      o.sets.emplace_back("Speed", std::to_string(orvi::ParseInteger<int>(v, 1, 9, "--speed")));
    } else if (a == "--seed") {
      o.seed = orvi::ParseInteger<std::uint32_t>(v, 0, std::numeric_limits<std::uint32_t>::max(),
                                                 "--seed");
    } else if (a == "--divisor") {
      o.divisor = orvi::ParseDivisor(v);
    } else if (a == "--kind") {
      o.kind = orvi::ParseInteger<int>(v, 1, 12, "--kind");
    } else {
      o.sets.push_back(orvi::ParseSetting(v));
    }
  }
  if (o.output.empty()) {
    throw orvi::UsageError(o.recordSeconds ? "-o FILE.webp is needed" : "-o FILE.png is needed");
  }
  if (o.recordSeconds) {
    if (o.figuresGiven) throw orvi::UsageError("--figures and --record exclude each other");
    if (o.width > orvi::kMaxWebpSide || o.height > orvi::kMaxWebpSide) {
      throw orvi::UsageError("a recording is at most " + std::to_string(orvi::kMaxWebpSide) +
                             " pixels a side");
    }
    const std::string problem = orvi::RecordingPathProblem(QString::fromStdString(o.output));
    if (!problem.empty()) {
      throw orvi::UsageError("cannot record to " + orvi::Quoted(o.output) + ": " + problem);
    }
  }
  if (o.userSettings && !o.sets.empty()) {
    throw orvi::UsageError("--set and --user-settings exclude each other");
  }
  return o;
}

class FigureCounter final : public orvi::EngineObserver {
 public:
  explicit FigureCounter(orvi::SimulatedPlatform& p) : platform_(p) {}
  void OnFigure(int, int, const orvi::FigureContext&) override { platform_.FigureStarted(); }

 private:
  orvi::SimulatedPlatform& platform_;
};

using Draw = std::function<void(orvi::EnginePlatform&, orvi::EngineObserver*)>;

// Frames done and the time left, on one line of the terminal, a few times a second.
class Progress {
 public:
  explicit Progress(std::uint32_t lengthMs) : length_(lengthMs), shown_(isatty(STDERR_FILENO)) {}
  void Show(std::uint32_t ms, int frames) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (frames > 1 && now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    const double done = static_cast<double>(ms) / length_;
    const double spent = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stderr, "\rorvi-render: %d frames, %.1f of %.0f s recorded", frames, ms / 1000.0,
                 length_ / 1000.0);
    if (done > 0.02) std::fprintf(stderr, ", about %.0f s left", spent / done * (1 - done));
    std::fprintf(stderr, "\033[K");
  }
  void Done() {
    if (shown_) std::fprintf(stderr, "\n");
  }

 private:
  std::uint32_t length_;
  bool shown_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_ = start_;
};

// Runs the engine on the recording's clock and writes each changed picture as a
// frame, as soon as it is drawn.
int Record(const Options& o, std::uint64_t seed, orvi::ImageSurface& surface, const Draw& draw) {
  QSaveFile file(QString::fromStdString(o.output));
  if (!file.open(QIODevice::WriteOnly)) {
    std::cerr << "orvi-render: cannot write " << orvi::Quoted(o.output) << ": "
              << file.errorString().toStdString() << '\n';
    return 2;
  }
  const auto length = static_cast<std::uint32_t>(o.recordSeconds) * 1000u;
  orvi::WebpAnimation animation(surface.image().size());
  Progress progress(length);
  bool failed = !animation.error().empty();
  orvi::RecordingPlatform platform(length, seed, [&](std::uint32_t ms) {
    if (failed || surface.TakeDirtyRects().empty()) return;
    failed = !animation.Add(surface.image(), ms);
    progress.Show(ms, animation.frames());
  });
  if (!failed) draw(platform, nullptr);
  progress.Done();
  const std::string bytes = failed ? std::string() : animation.Finish(length);
  if (bytes.empty()) {
    std::cerr << "orvi-render: cannot encode the recording: " << animation.error() << '\n';
    return 1;
  }
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !file.commit()) {
    std::cerr << "orvi-render: cannot write " << orvi::Quoted(o.output) << '\n';
    return 1;
  }
  std::cout << o.output << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::cout << "orvi-render " << orvi::kVersion << '\n';
    return 0;
  }
  Options o;
  try {
    o = Parse(args);
  } catch (const orvi::UsageError& u) {
    std::cerr << "orvi-render: " << u.what() << '\n';
    return 2;
  }

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  QGuiApplication app(qargc, argv);

  const std::uint64_t seed =
      o.seed
          ? *o.seed
          : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  orvi::MemoryStore memory;
  std::optional<orvi::SettingsFile> userFile;
  if (o.userSettings) userFile.emplace();
  for (const auto& [key, text] : o.sets) memory.Set(orvi::kAppName, orvi::kSectionName, key, text);
  orvi::SettingsStore& store = userFile ? static_cast<orvi::SettingsStore&>(*userFile) : memory;

  orvi::ImageSurface surface(QSize(o.width, o.height));
  surface.SetHwnd(1);
  orvi::ModuleState state{};
  orvi::CurveControls curve{};
  orvi::Mt64Random random(seed);
  const orvi::FigureTable figures =
      o.kind ? orvi::SingleKindFigures(o.kind) : orvi::StandardFigures();
  const Draw draw = [&](orvi::EnginePlatform& platform, orvi::EngineObserver* observer) {
    orvi::EngineServices services{platform, store, state, random, curve, figures, observer};
    orvi::RunDrawing(surface, o.divisor, services);
  };
  if (o.recordSeconds) return Record(o, seed, surface, draw);

  orvi::SimulatedPlatform platform(o.figures, 0, seed);
  FigureCounter counter(platform);
  draw(platform, &counter);

  QSaveFile file(QString::fromStdString(o.output));
  if (!file.open(QIODevice::WriteOnly) || !surface.image().save(&file, "PNG") || !file.commit()) {
    std::cerr << "orvi-render: cannot write " << orvi::Quoted(o.output) << "\n";
    return 1;
  }
  std::cout << o.output << '\n';
  return 0;
}
