// SPDX-License-Identifier: MIT
#include "render_run.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>

#include "cli/arguments.h"
#include "engine/engine.h"
#include "engine/simulated_platform.h"
#include "figures/figure_table.h"
#include "settings/memory_store.h"

namespace orvi {

// Holds what the render tools share: the usage text, the option parser and the run itself. A tool
// calls ParseRenderOptions, which throws UsageError on a wrong command line, then hands the
// options and a surface to DrawRun. That joins settings, state, random generator, figure table and
// observer into the engine's services and runs the engine on a simulated clock, its own or the
// caller's. During the run RunLog tells the clock of each figure and logs it if asked.
std::string RenderUsage(const std::string& tool, const std::string& imageKind) {
  const std::string pad(tool.size(), ' ');
  const std::string ext = imageKind == "PNG" ? "png" : "bmp";
  return "usage: " + tool + " -o FILE." + ext +
         " [--size WxH] [--figures N] [--seed S] [--divisor 1|3]\n"
         "       " +
         pad +
         " [--kind K] [--set KEY=TEXT]... [--user-settings] [--log]\n"
         "       " +
         tool +
         " --help | --version\n"
         "\n"
         "Draws N figures (60 unless --figures says) on a WxH image (1920x1080) with a\n"
         "simulated clock and writes them to FILE." +
         ext + " (" + imageKind +
         "). Needs no display.\n"
         "  --seed S        the random generator's seed (the clock's when left off)\n"
         "  --divisor 1|3   pen widths and sizes as full screen (1) or as a preview (3)\n"
         "  --kind K        every figure of kind K, 1 to 12\n"
         "  --set KEY=TEXT  a stored setting for this run (Speed, Background, Connected,\n"
         "                  ClearFreq, Style); the others are missing\n"
         "  --user-settings the settings you stored with the dialog\n"
         "  --log           each figure's kind and end points, and each glyph measured,\n"
         "                  on standard output\n";
}

RenderOptions ParseRenderOptions(const std::vector<std::string>& args,
                                 const std::string& imageKind) {
  RenderOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--user-settings") {
      o.userSettings = true;
      continue;
    }
    if (a == "--log") {
      o.log = true;
      continue;
    }
    // Names are checked before a value is fetched, so a mistyped option at the end of the line is
    // called unknown, not short of a value. It also leaves --set as the one name that reaches the
    // last else below: a new option with a value has to be added in both places.
    if (a != "-o" && a != "--size" && a != "--figures" && a != "--seed" && a != "--divisor" &&
        a != "--kind" && a != "--set" && a != "--record" && a != "--speed") {
      throw UsageError("unknown option " + Quoted(a));
    }
    if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
    // The next argument is the value whatever it looks like: in "-o --log" the file is named --log
    // and no log is asked for.
    const std::string& v = args[++i];
    if (a == "-o") {
      o.output = v;
    } else if (a == "--size") {
      const auto x = v.find('x');
      if (x == std::string::npos) throw UsageError("--size takes WxH, not " + Quoted(v));
      // Split at the first x: 640x480 gives 640 and 480.
      o.width = ParseInteger<int>(v.substr(0, x), 1, 16384, "--size width");
      o.height = ParseInteger<int>(v.substr(x + 1), 1, 16384, "--size height");
    } else if (a == "--figures") {
      o.figures = ParseInteger<std::uint64_t>(v, 0, 10'000'000, "--figures");
      // Remembered apart from the count, so that --record can refuse --figures even when it names
      // the default number.
      o.figuresGiven = true;
    } else if (a == "--record") {
      o.recordSeconds = ParseInteger<int>(v, 1, kMaxRecordSeconds, "--record");
    } else if (a == "--speed") {
      // Stored as --set Speed=N would be, and so refused together with --user-settings as well.
      o.sets.emplace_back("Speed", std::to_string(ParseInteger<int>(v, 1, 9, "--speed")));
    } else if (a == "--seed") {
      o.seed =
          ParseInteger<std::uint32_t>(v, 0, std::numeric_limits<std::uint32_t>::max(), "--seed");
    } else if (a == "--divisor") {
      o.divisor = ParseDivisor(v);
    } else if (a == "--kind") {
      o.kind = ParseInteger<int>(v, 1, 12, "--kind");
    } else {
      o.sets.push_back(ParseSetting(v));
    }
  }
  // Rules about the whole command line wait until the loop is done, so that the order of the
  // options makes no difference.
  if (o.output.empty()) {
    const std::string ext = o.recordSeconds ? "webp" : imageKind == "PNG" ? "png" : "bmp";
    throw UsageError("-o FILE." + ext + " is needed");
  }
  if (o.recordSeconds && o.figuresGiven) {
    throw UsageError("--figures and --record exclude each other");
  }
  if (o.userSettings && !o.sets.empty()) {
    throw UsageError("--set and --user-settings exclude each other");
  }
  return o;
}

std::uint64_t RenderSeed(const RenderOptions& options) {
  // The test is for a seed being there, not for its value: --seed 0 is a seed like the others.
  if (options.seed) return *options.seed;
  // The clock is read at each call, so without a given seed two calls can return different
  // numbers.
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void WriteExtent(std::ostream& log, std::uint8_t glyph, float points, const char* what,
                 float value) {
  char line[96];
  // Nine significant digits are enough to read a float back exactly. Glyph 0x41 at 12 points, with
  // "width" and 7.5, gives "extent 41 12 width 7.5". A line longer than the buffer is cut, its
  // newline with it.
  std::snprintf(line, sizeof line, "extent %02X %.9g %s %.9g\n", glyph, points, what, value);
  log << line;
}

namespace {

// Counts the figures for the simulated window and, when asked, logs each one.
class RunLog final : public EngineObserver {
 public:
  // `kind`: the one kind every figure is drawn as, or 0 for the engine's choice.
  RunLog(SimulatedPlatform& platform, int kind, std::ostream* log)
      : platform_(platform), kind_(kind), log_(log) {}
  void OnFigure(int, int kind, const FigureContext& ctx) override {
    // Comes before the test for a log, so that the clock hears of each figure in a run without one
    // too.
    platform_.FigureStarted();
    if (!log_) return;
    *log_ << "figure " << platform_.FiguresStarted() << " kind " << (kind_ ? kind_ : kind)
          << " from " << ctx.fromX << ' ' << ctx.fromY << " to " << ctx.toX << ' ' << ctx.toY
          << '\n';
  }

 private:
  SimulatedPlatform& platform_;
  int kind_;
  std::ostream* log_;
};

}  // namespace

void DrawRun(Surface& surface, const RenderOptions& options, SettingsStore* userStore,
             std::ostream* log, SimulatedPlatform* clock) {
  const std::uint64_t seed = RenderSeed(options);
  std::optional<SimulatedPlatform> figureClock;
  // Made only when the caller brings no clock. It is held out here, not inside the if, so that the
  // reference below stays good for the whole run.
  if (!clock) figureClock.emplace(options.figures, 0, seed);
  SimulatedPlatform& platform = clock ? *clock : *figureClock;
  MemoryStore memory;
  for (const auto& [key, text] : options.sets) memory.Set(kAppName, kSectionName, key, text);
  // One store or the other, never a mix: the user's needs both the option and a store from the
  // caller. Otherwise the run reads memory, which holds the --set values alone.
  SettingsStore& settings = options.userSettings && userStore ? *userStore : memory;

  surface.SetHwnd(1);
  ModuleState state{};
  CurveControls curve{};
  // Seeded with the same number as the clock made above, so that one --seed settles both.
  Mt64Random random(seed);
  // A kind of 0 means that none was asked for, and the standard table is used.
  const FigureTable figures = options.kind ? SingleKindFigures(options.kind) : StandardFigures();
  RunLog runLog(platform, options.kind, log);
  // The observer goes in by address and itself holds the clock by reference, so both have to
  // outlive the run.
  EngineServices services{platform, settings, state, random, curve, figures, &runLog};
  const RunSummary end = RunSimulated(surface, options.divisor, services, platform);
  // Where the pen was left, which a connected next figure would start from.
  if (log) *log << "end " << end.toX << ' ' << end.toY << '\n';
}

}  // namespace orvi
