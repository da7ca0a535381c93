// SPDX-License-Identifier: MIT
// What orvi-render and orvi-render.exe share: their options, and one seeded run of
// the engine on whichever surface the tool draws on, with a simulated clock.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/simulated_platform.h"
#include "engine/surface.h"
#include "settings/store.h"

namespace orvi {

struct RenderOptions {
  std::string output;
  int width = 1920, height = 1080;
  std::uint64_t figures = 60;
  std::optional<std::uint32_t> seed;
  std::int16_t divisor = 1;
  int kind = 0;
  std::vector<std::pair<std::string, std::string>> sets;
  bool userSettings = false;
  // Each figure's kind and end points and each glyph measured, on standard output.
  bool log = false;
  // --record SECONDS: the figures at their pace for that long, in place of a still
  // (0). Only orvi-render records.
  int recordSeconds = 0;
  bool figuresGiven = false;
};

// The longest recording.
inline constexpr int kMaxRecordSeconds = 3600;

// The usage text, for a tool that writes images of this kind ("PNG", "BMP").
std::string RenderUsage(const std::string& tool, const std::string& imageKind);

// The options after the program's name; throws UsageError.
RenderOptions ParseRenderOptions(const std::vector<std::string>& args,
                                 const std::string& imageKind);

// The seed of the run: the one asked for, else the clock's.
std::uint64_t RenderSeed(const RenderOptions& options);

// Runs the engine on the surface for the figures asked for, with the settings of
// --set, or those of `userStore` (the stored ones) under --user-settings; with
// `log`, writes the lines of RenderOptions::log to it. `clock`, when given, is the
// simulated platform to run on in place of one that ends after the figures.
void DrawRun(Surface& surface, const RenderOptions& options, SettingsStore* userStore,
             std::ostream* log, SimulatedPlatform* clock = nullptr);

// A surface that reports every glyph measure it answers, as "extent" lines of the
// log: CODE POINTS WIDTH HEIGHT, the extents in logical units.
template <typename S>
class ExtentLog : public S {
 public:
  template <typename... Args>
  explicit ExtentLog(std::ostream* log, Args&&... args)
      : S(std::forward<Args>(args)...), log_(log) {}

  float TextWidth(std::uint8_t glyph) override {
    const float w = S::TextWidth(glyph);
    if (log_) Report(glyph, "width", w);
    return w;
  }
  float TextHeight(std::uint8_t glyph) override {
    const float h = S::TextHeight(glyph);
    if (log_) Report(glyph, "height", h);
    return h;
  }

 private:
  void Report(std::uint8_t glyph, const char* what, float value);
  std::ostream* log_;
};

// One "extent" line: the glyph code in hex, the font size, which extent, its value.
void WriteExtent(std::ostream& log, std::uint8_t glyph, float points, const char* what,
                 float value);

template <typename S>
void ExtentLog<S>::Report(std::uint8_t glyph, const char* what, float value) {
  WriteExtent(*log_, glyph, this->FontSize(), what, value);
}

}  // namespace orvi
