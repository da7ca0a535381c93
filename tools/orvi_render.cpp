// SPDX-License-Identifier: MIT
// orvi-render: runs the engine on an image with a simulated clock and writes a PNG.
// Needs no display.
#include <QBuffer>
#include <QGuiApplication>
#include <chrono>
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
#include "output_file.h"
#include "settings/memory_store.h"
#include "toolkit/image_surface.h"
#include "toolkit/settings_file.h"

namespace {

constexpr const char* kUsage =
    "usage: orvi-render -o FILE.png [--size WxH] [--figures N] [--seed S] [--divisor 1|3]\n"
    "                   [--kind K] [--set KEY=TEXT]... [--user-settings]\n"
    "       orvi-render --help | --version\n"
    "\n"
    "Draws N figures (60 unless --figures says) on a WxH image (1920x1080) with a\n"
    "simulated clock and writes them to FILE.png. Needs no display.\n"
    "  --seed S        the random generator's seed (the clock's when left off)\n"
    "  --divisor 1|3   pen widths and sizes as full screen (1) or as a preview (3)\n"
    "  --kind K        every figure of kind K, 1 to 12\n"
    "  --set KEY=TEXT  a stored setting for this run (Speed, Background, Connected,\n"
    "                  ClearFreq, Style); the others are missing\n"
    "  --user-settings the settings you stored with the dialog\n";

struct Options {
  std::string output;
  int width = 1920, height = 1080;
  std::uint64_t figures = 60;
  std::optional<std::uint32_t> seed;
  std::int16_t divisor = 1;
  int kind = 0;
  std::vector<std::pair<std::string, std::string>> sets;
  bool userSettings = false;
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
        a != "--kind" && a != "--set") {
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
  if (o.output.empty()) throw orvi::UsageError("-o FILE.png is needed");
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
  orvi::SimulatedPlatform platform(o.figures, 0, seed);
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
  FigureCounter counter(platform);
  orvi::EngineServices services{platform, store, state, random, curve, figures, &counter};
  orvi::RunDrawing(surface, o.divisor, services);

  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!surface.image().save(&buffer, "PNG")) {
    std::cerr << "orvi-render: cannot encode the picture as PNG\n";
    return 1;
  }
  // The name as given, byte for byte: it need not be UTF-8.
  const std::string why =
      orvi::WriteOutputFile(o.output, std::string_view(png.constData(), png.size()));
  if (!why.empty()) {
    std::cerr << "orvi-render: cannot write " << orvi::Quoted(o.output) << ": " << why << "\n";
    return 1;
  }
  std::cout << o.output << '\n';
  return 0;
}
