// SPDX-License-Identifier: MIT
// The page's host: the figure loop on the canvas, a step whenever the page's timer
// calls, the settings in the browser's localStorage. The page (web/index.html)
// calls these functions; between two steps the browser has the thread.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/simulated_platform.h"
#include "figures/figure_table.h"
#include "settings/settings.h"
#include "web/canvas_surface.h"

namespace orvi {
namespace {

EM_JS(double, JsNow, (), { return performance.now(); });
EM_JS(double, JsSeed, (), { return Date.now() + performance.now(); });
// The stored text, or -1 for a missing key; the text is written into `out`.
EM_JS(int, JsStorageGet, (const char* key, char* out, int size), {
  let text = null;
  try {
    text = localStorage.getItem(UTF8ToString(key));
  } catch (e) {
  }
  if (text == null) return -1;
  return stringToUTF8(text, out, size);
});
EM_JS(int, JsStorageSet, (const char* key, const char* text), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});

class PagePlatform final : public EnginePlatform {
 public:
  std::uint32_t TickCount() override {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(JsNow()));
  }
  bool IsWindow(WindowHandle) override { return running; }
  std::uint64_t ClockSeed() override { return static_cast<std::uint64_t>(JsSeed()); }
  bool running = true;
};

// The browser's localStorage, one item a key of the saver's section; the keys are
// the store's own names.
class PageStore final : public SettingsStore {
 public:
  std::optional<std::string> Get(std::string_view, std::string_view,
                                 std::string_view key) override {
    const std::string k(KeyNameOf(key));
    char buf[256];
    const int n = JsStorageGet(k.c_str(), buf, sizeof buf);
    if (n < 0) return std::nullopt;
    return std::string(buf, static_cast<std::size_t>(n));
  }
  WriteResult Set(std::string_view, std::string_view, std::string_view key,
                  std::string_view text) override {
    const std::string k(KeyNameOf(key)), t(text);
    if (JsStorageSet(k.c_str(), t.c_str())) return WriteResult::Kept();
    return WriteResult::NotKept("the browser keeps no settings for this page");
  }

 private:
  // Names match without regard to case: one spelling a key in the browser.
  static std::string_view KeyNameOf(std::string_view key) {
    for (const SettingFacts& f : kSettingTable) {
      if (NamesEqual(f.name, key)) return f.name;
    }
    return key;
  }
};

// No setting stored: every one at its default.
class NothingStored final : public SettingsStore {
 public:
  std::optional<std::string> Get(std::string_view, std::string_view, std::string_view) override {
    return std::nullopt;
  }
  WriteResult Set(std::string_view, std::string_view, std::string_view, std::string_view) override {
    return WriteResult::NotKept("a seeded run keeps no settings");
  }
};

struct Run {
  PagePlatform platform;
  PageStore store;
  ModuleState state;
  Mt64Random random;
  CurveControls curve;
  std::unique_ptr<CanvasSurface> surface;
  std::unique_ptr<EngineServices> services;
  std::unique_ptr<Drawing> drawing;
  StepResult last;
};

std::unique_ptr<Run> run;
// The symbol font's file, as the page fetched it.
std::vector<std::uint8_t> fontFile;

}  // namespace
}  // namespace orvi

using namespace orvi;

extern "C" {

// The symbol font's file, once before the first start.
EMSCRIPTEN_KEEPALIVE void orvi_font_file(const std::uint8_t* bytes, int size) {
  fontFile.assign(bytes, bytes + std::max(0, size));
}

// A new run on a canvas of width x height device pixels; the old one ends.
EMSCRIPTEN_KEEPALIVE void orvi_start(int width, int height, double dotsPerInch) {
  if (run) run->platform.running = false;
  run = std::make_unique<Run>();
  run->surface = std::make_unique<CanvasSurface>(width, height, dotsPerInch, fontFile);
  run->services = std::make_unique<EngineServices>(EngineServices{
      run->platform, run->store, run->state, run->random, run->curve, StandardFigures()});
  run->drawing = std::make_unique<Drawing>(*run->surface, kFullScreenDivisor, *run->services);
  run->drawing->Start();
  run->last = StepResult{false, run->platform.TickCount(), 0};
}

// Draws the next figure when it is due; the milliseconds until the next call is
// due, or -1 once the run has ended.
EMSCRIPTEN_KEEPALIVE int orvi_step() {
  if (!run || !run->platform.running) return -1;
  const std::uint32_t now = run->platform.TickCount();
  if (run->last.RemainingMs(now) == 0) {
    run->last = run->drawing->Step();
    if (run->last.windowGone) return -1;
  }
  return static_cast<int>(run->last.RemainingMs(run->platform.TickCount()));
}

EMSCRIPTEN_KEEPALIVE void orvi_stop() {
  if (run) run->platform.running = false;
  run.reset();
}

// Reads the five settings as the saver does, putting back the default over what
// is not valid, so that the page's controls show what the store holds.
EMSCRIPTEN_KEEPALIVE void orvi_repair_settings() {
  PageStore store;
  SettingsAccess access(store);
  for (const SettingFacts& f : kSettingTable) access.ReadSetting(f.key);
}

// A seeded run of `figures` figures of one kind (1 to 12; any other, the engine's
// choice), drawn at once on the page's canvas of width x height device pixels on a
// simulated clock with the stored settings left at their defaults: the picture
// orvi-render draws on an image for the same run. The pen's end point comes back
// as x * 65536 + y.
EMSCRIPTEN_KEEPALIVE int orvi_draw_seeded(int width, int height, double dotsPerInch, int kind,
                                          std::uint32_t seed, int figures) {
  SimulatedPlatform platform(static_cast<std::uint64_t>(std::max(0, figures)), 0, seed);
  FigureStartCounter counter(platform);
  NothingStored store;
  ModuleState state{};
  CurveControls curve{};
  Mt64Random random(seed);
  const FigureTable table = kind >= 1 && kind <= 12 ? SingleKindFigures(kind) : StandardFigures();
  EngineServices services{platform, store, state, random, curve, table, &counter};
  CanvasSurface surface(width, height, dotsPerInch, fontFile);
  surface.SetHwnd(1);
  const RunSummary end = RunSimulated(surface, kFullScreenDivisor, services, platform);
  return end.toX * 65536 + end.toY;
}

}  // extern "C"
