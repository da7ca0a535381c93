// SPDX-License-Identifier: MIT
#include "trace_tool.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "cli/arguments.h"
#include "cli/quote.h"
#include "engine/engine.h"
#include "engine/simulated_platform.h"
#include "figures/figure_table.h"
#include "settings/memory_store.h"
#include "trace/recording_surface.h"
#include "trace/scripted_random.h"
#include "trace/trace_writer.h"

namespace orvi {

namespace {

// Splits at each comma and keeps empty pieces, so "1,,2" gives three parts and the callers' count
// checks see what was typed. Empty text gives no parts at all.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) parts.push_back(part);
  // getline yields nothing after a final comma, so the empty last piece is added by hand. Without
  // it "1,2," would count as two parts and pass for a point; with it there are three and
  // ParsePoint refuses it.
  if (!text.empty() && text.back() == ',') parts.emplace_back();
  return parts;
}

// Both coordinates are held to the signed 16-bit range, and `what` (the option's name) goes into
// the error text.
std::pair<std::int16_t, std::int16_t> ParsePoint(const std::string& text, const std::string& what) {
  const auto parts = SplitCommas(text);
  if (parts.size() != 2) throw UsageError(what + " takes X,Y, not " + Quoted(text));
  return {ParseInteger<std::int16_t>(parts[0], -32768, 32767, what + " x"),
          ParseInteger<std::int16_t>(parts[1], -32768, 32767, what + " y")};
}

struct Options {
  std::string mode;
  int kind = 0;
  // Left unset rather than given a default, so ParseOptions can tell a missing option from one
  // that was given.
  std::optional<std::pair<std::int16_t, std::int16_t>> from, to;
  std::optional<std::array<std::int16_t, 3>> rgb;
  std::optional<std::string> randomFile;
  // Stays empty when --seed is absent. The clash with --random depends on that, and the users of
  // the seed fall back to 1 themselves.
  std::optional<std::uint32_t> seed;
  std::int16_t divisor = 1;
  std::uint64_t figures = 10;
  std::uint32_t tick0 = 0;
  std::vector<std::pair<std::string, std::string>> sets;
};

// Takes the mode first, then KIND in figure mode, then option and value pairs. The checks that
// involve several options come last, so the order of the options doesn't matter.
Options ParseOptions(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError("a mode is needed: figure, engine or settings");
  Options o;
  o.mode = args[0];
  if (o.mode != "figure" && o.mode != "engine" && o.mode != "settings") {
    throw UsageError("unknown mode " + Quoted(o.mode) + " (figure, engine or settings)");
  }
  std::size_t i = 1;
  if (o.mode == "figure") {
    // An option in KIND's place counts as a missing KIND: "figure --from 1,2" gets this message
    // and not a complaint that "--from" is no number.
    if (args.size() < 2 || args[1].rfind("--", 0) == 0)
      throw UsageError("figure needs a KIND from 1 to 12");
    o.kind = ParseInteger<int>(args[1], 1, 12, "KIND");
    i = 2;
  }
  // Options missing from the table (--random, --seed, --divisor) go with every mode. --set is
  // handled apart because two modes take it, engine and settings, and the table holds one owner
  // per option.
  auto belongs = [&](const std::string& opt) {
    static const std::map<std::string, std::string> owner = {{"--from", "figure"},
                                                             {"--to", "figure"},
                                                             {"--rgb", "figure"},
                                                             {"--figures", "engine"},
                                                             {"--tick0", "engine"}};
    if (opt == "--set") return o.mode != "figure";
    auto it = owner.find(opt);
    return it == owner.end() || it->second == o.mode;
  };
  for (; i < args.size(); ++i) {
    const std::string& opt = args[i];
    static const char* known[] = {"--from",    "--to",      "--rgb",   "--random", "--seed",
                                  "--divisor", "--figures", "--tick0", "--set"};
    if (std::find(std::begin(known), std::end(known), opt) == std::end(known)) {
      throw UsageError("unknown option " + Quoted(opt));
    }
    if (!belongs(opt)) throw UsageError(opt + " does not belong to " + o.mode + " mode");
    if (i + 1 >= args.size()) throw UsageError(opt + " needs a value");
    // The next argument is the value whatever it looks like: in "--from --to" the text "--to" is
    // parsed as a point and refused. A repeated option replaces its earlier value, except --set,
    // which adds to a list.
    const std::string& v = args[++i];
    if (opt == "--from") {
      o.from = ParsePoint(v, "--from");
    } else if (opt == "--to") {
      o.to = ParsePoint(v, "--to");
    } else if (opt == "--rgb") {
      const auto parts = SplitCommas(v);
      if (parts.size() != 3) throw UsageError("--rgb takes R,G,B, not " + Quoted(v));
      o.rgb = {ParseInteger<std::int16_t>(parts[0], 0, 255, "--rgb red"),
               ParseInteger<std::int16_t>(parts[1], 0, 255, "--rgb green"),
               ParseInteger<std::int16_t>(parts[2], 0, 255, "--rgb blue")};
    } else if (opt == "--random") {
      o.randomFile = v;
    } else if (opt == "--seed") {
      o.seed =
          ParseInteger<std::uint32_t>(v, 0, std::numeric_limits<std::uint32_t>::max(), "--seed");
    } else if (opt == "--divisor") {
      o.divisor = ParseDivisor(v);
    } else if (opt == "--figures") {
      // The ceiling is the largest signed 64-bit number, although the field is unsigned.
      o.figures =
          ParseInteger<std::uint64_t>(v, 0, std::numeric_limits<std::int64_t>::max(), "--figures");
    } else if (opt == "--tick0") {
      o.tick0 =
          ParseInteger<std::uint32_t>(v, 0, std::numeric_limits<std::uint32_t>::max(), "--tick0");
    } else if (opt == "--set") {
      o.sets.push_back(ParseSetting(v));
    }
  }
  if (o.randomFile && o.seed) throw UsageError("--random and --seed exclude each other");
  if (o.mode == "figure") {
    if (!o.from || !o.to || !o.rgb) throw UsageError("figure mode needs --from, --to and --rgb");
    // Points are compared as pairs, so only both coordinates matching is refused: 5,5 to 5,5
    // fails, 5,5 to 5,9 passes.
    if (*o.from == *o.to) throw UsageError("--from and --to must be different points");
  }
  return o;
}

// The draws of --random, read in pieces through the bounded parser. Any read error
// (a folder, a device that fails) ends in the one line of a usage error.
std::vector<double> ReadRandomFile(const std::string& name, std::istream& in) {
  const std::string cannot = "cannot read the random file " + Quoted(name);
  std::ifstream file;
  if (name != "-") {
    // The name is UTF-8 on every system; where file names are UTF-16 it is converted,
    // elsewhere its bytes are used as they are.
    std::filesystem::path path;
    try {
      path = std::filesystem::path(
          std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()));
    } catch (const std::exception&) {
      throw UsageError(cannot);
    }
    std::error_code error;
    // This overload reports trouble through `error` and doesn't throw. A name that doesn't exist
    // gives false here and is caught when the open fails. Some systems let a folder be opened and
    // fail only on reading, hence the test beforehand.
    if (std::filesystem::is_directory(path, error)) throw UsageError(cannot + ": it is a folder");
    file.open(path, std::ios::binary);
    if (!file) throw UsageError(cannot);
  }
  std::istream& source = name == "-" ? in : file;
  RandomDrawParser parser;
  std::vector<char> chunk(1 << 16);
  try {
    while (source) {
      source.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      // The last read usually falls short and sets the fail flag, yet gcount still tells how many
      // bytes arrived, so they must be fed before the loop tests the stream. A file of 70000 bytes
      // comes as 65536 and then 4464.
      parser.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(source.gcount())));
    }
    // Reaching the end also sets the fail flag, so only the bad flag marks a real read error here.
    if (source.bad()) throw UsageError(cannot);
    return parser.Finish();
  } catch (const std::invalid_argument& e) {
    throw UsageError(e.what());
  } catch (const std::ios_base::failure&) {
    // A stream set to throw on errors ends up here, with the same message as one that only sets
    // its flags.
    throw UsageError(cannot);
  }
}

std::unique_ptr<RandomSource> MakeRandom(const Options& o, std::istream& in) {
  // With neither --random nor --seed the seed is 1, so a plain run doesn't depend on the clock.
  if (!o.randomFile) return std::make_unique<Mt64Random>(o.seed.value_or(1));
  return std::make_unique<ScriptedRandom>(ReadRandomFile(*o.randomFile, in));
}

// True is written as -1, not 1, in the End line of settings mode.
std::string Bool(bool b) { return b ? "-1" : "0"; }

// Turns the engine's callbacks into trace lines. It keeps a reference to the stream and a bare
// pointer to the platform, owns neither, and both must outlive it. The platform may be null, as in
// settings mode.
class TraceObserver final : public EngineObserver {
 public:
  TraceObserver(std::ostream& out, SimulatedPlatform* platform) : out_(out), platform_(platform) {}
  void OnStoreWrite(std::string_view key, std::string_view text) override {
    out_ << (TraceLine("StoreWrite") << key << text).str() << '\n';
  }
  void OnSlotKinds(const SlotKindTable& kinds) override {
    TraceLine line("SlotKinds");
    for (std::int16_t k : kinds) line << static_cast<int>(k);
    out_ << line.str() << '\n';
  }
  void OnFigure(int slot, int kind, const FigureContext& c) override {
    // More than printing happens here: the simulated platform learns of each figure through this
    // call, before the line is written.
    if (platform_) platform_->FigureStarted();
    out_ << (TraceLine("Figure") << slot << kind << int{c.fromX} << int{c.fromY} << int{c.toX}
                                 << int{c.toY} << static_cast<std::uint32_t>(c.figureColor))
                .str()
         << '\n';
  }
  void OnWait(std::int32_t ms) override { out_ << (TraceLine("Wait") << int{ms}).str() << '\n'; }

 private:
  std::ostream& out_;
  SimulatedPlatform* platform_;
};

// Draws one figure directly, without the engine. It reads from, to and rgb unchecked and relies on
// ParseOptions having required them in figure mode.
int RunFigure(const Options& o, CountingRandom& counted, std::ostream& out) {
  RecordingSurface surface([&out](const std::string& line) { out << line << '\n'; });
  FigureContext ctx = PathFigure(o.from->first, o.from->second, o.to->first, o.to->second,
                                 Rgb((*o.rgb)[0], (*o.rgb)[1], (*o.rgb)[2]));
  surface.PrepareForFigure(ctx.figureColor);
  CurveControls curve{};
  FigureServices services{counted, curve};
  // KIND counts from 1 and the table from 0, so 1 picks entry 0 and 12 picks entry 11.
  // ParseOptions has already limited the range.
  StandardFigures()[static_cast<std::size_t>(o.kind - 1)](surface, ctx, o.divisor, services);

  // Joins the four control points as x,y pairs in one field of eight numbers: x0,y0,x1,y1 and so
  // on.
  std::string control;
  for (int i = 0; i < 4; ++i) {
    if (i) control += ',';
    control += FormatSingle(curve.ControlX[i]) + "," + FormatSingle(curve.ControlY[i]);
  }
  auto kv = [](const char* k, const std::string& v) { return std::string(k) + "=" + v; };
  auto n = [](int v) { return std::to_string(v); };
  // Built after the figure has returned, so the fields show the context, pen position and draw
  // count at the end of the run.
  out << (TraceLine("End")
          << kv("toX", n(ctx.toX)) << kv("toY", n(ctx.toY)) << kv("figureRed", n(ctx.figureRed))
          << kv("figureGreen", n(ctx.figureGreen)) << kv("figureBlue", n(ctx.figureBlue))
          << kv("figureColor", std::to_string(ctx.figureColor))
          << kv("accentColor", std::to_string(ctx.accentColor)) << kv("prevRed", n(ctx.prevRed))
          << kv("prevGreen", n(ctx.prevGreen)) << kv("prevBlue", n(ctx.prevBlue))
          << kv("stepRed", n(ctx.stepRed)) << kv("stepGreen", n(ctx.stepGreen))
          << kv("stepBlue", n(ctx.stepBlue)) << kv("currentX", FormatSingle(surface.CurrentX()))
          << kv("currentY", FormatSingle(surface.CurrentY())) << kv("control", control)
          << kv("draws", std::to_string(counted.count())))
             .str()
      << '\n';
  return 0;
}

// Writes the --set values straight into the store, in the order given. The observer isn't
// involved, so this prints no StoreWrite lines. It must run before the settings are read.
void FillStore(MemoryStore& store, const Options& o) {
  for (const auto& [key, text] : o.sets) store.Set(kAppName, kSectionName, key, text);
}

int RunEngine(const Options& o, CountingRandom& counted, std::ostream& out) {
  MemoryStore store;
  FillStore(store, o);
  // The platform's seed falls back to 1 just as MakeRandom's does. Under --random there can be no
  // seed, so the platform then gets 1 while the draws come from the file.
  SimulatedPlatform platform(o.figures, o.tick0, o.seed.value_or(1));
  // Surface calls, yields and observer events all write to the same stream as they happen, so the
  // order of the lines is the order of the events.
  platform.SetYieldHandler([&out] { out << "Yield\n"; });
  RecordingSurface surface([&out](const std::string& line) { out << line << '\n'; });
  surface.SetHwnd(1);
  ModuleState state{};
  CurveControls curve{};
  TraceObserver observer(out, &platform);
  EngineServices services{platform, store, state, counted, curve, StandardFigures(), &observer};
  const RunSummary summary = RunSimulated(surface, o.divisor, services, platform);
  out << "End figureCount=" << static_cast<long long>(summary.figureCount) << " toX=" << summary.toX
      << " toY=" << summary.toY << " CurrentStyle=" << state.CurrentStyle
      << " draws=" << counted.count() << '\n';
  return 0;
}

int RunSettings(const Options& o, CountingRandom& counted, std::ostream& out) {
  MemoryStore store;
  FillStore(store, o);
  TraceObserver observer(out, nullptr);
  // Store writes made through SettingsAccess go to the same observer method that formats
  // StoreWrite lines, so their format is defined in one place.
  SettingsAccess settings(store, [&observer](std::string_view key, std::string_view text) {
    observer.OnStoreWrite(key, text);
  });
  ModuleState state{};
  // The load is given the counted source, so the draws field of the End line shows how many random
  // numbers it used.
  LoadModuleState(settings, state, counted, {});
  out << "End FigureDelay=" << state.FigureDelay << " CurrentStyle=" << state.CurrentStyle
      << " RandomStyle=" << Bool(state.RandomStyle)
      << " ConnectedLines=" << Bool(state.ConnectedLines) << " ClearAfter=" << state.ClearAfter
      << " BlackBackground=" << Bool(state.BlackBackground) << " draws=" << counted.count() << '\n';
  return 0;
}

}  // namespace

// Checks the arguments alone and never opens the --random file. A well-formed command naming a
// missing file gives an empty string here, though RunTraceTool would exit with 2.
std::string TraceArgumentsError(const std::vector<std::string>& args) {
  try {
    ParseOptions(args);
  } catch (const UsageError& e) {
    return e.what();
  }
  return {};
}

int RunTraceTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err) {
  // Declared outside the try block because `counted` wraps the object it owns and uses it until
  // the function returns.
  std::unique_ptr<RandomSource> random;
  Options o;
  try {
    o = ParseOptions(args);
    // The whole random file is read and parsed before any mode starts, so an exit with 2 from here
    // leaves `out` without a single trace line.
    random = MakeRandom(o, in);
  } catch (const UsageError& e) {
    err << "orvi-trace: " << e.what() << '\n';
    return 2;
  }
  CountingRandom counted(*random);
  try {
    if (o.mode == "figure") return RunFigure(o, counted, out);
    if (o.mode == "engine") return RunEngine(o, counted, out);
    return RunSettings(o, counted, out);
  } catch (const RandomExhausted& e) {
    // The lines traced so far are kept and pushed out before the message, so they come first when
    // both streams share a terminal. The End line is missing in this case.
    out.flush();
    err << "orvi-trace: the random file ran out after " << e.draws << " draws\n";
    return 3;
  }
}

}  // namespace orvi
