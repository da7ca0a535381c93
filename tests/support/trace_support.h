// SPDX-License-Identifier: MIT
// Runs one figure kind or the engine on a recording surface and hands back the
// trace lines, for golden-trace tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ostream>

#include "engine/figure_context.h"

namespace orvi::testing {

struct FigureCase {
  int kind = 1;
  int fromX = 0, fromY = 0, toX = 0, toY = 0;
  int red = 0, green = 0, blue = 0;
  std::vector<double> draws;
  int divisor = 1;
};

struct TraceResult {
  int status = 0;
  std::vector<std::string> lines;  // standard output, one entry per line
  std::string err;
};

// orvi-trace with these arguments, run in-process.
TraceResult RunTrace(const std::vector<std::string>& args, const std::string& input = {});

// orvi-trace figure K for the case, draws fed through standard input.
TraceResult TraceFigure(const FigureCase& c);

// The End line's fields as key -> value text.
std::vector<std::pair<std::string, std::string>> EndFields(const TraceResult& r);
std::string EndField(const TraceResult& r, const std::string& key);

// A figure whose whole trace is kept in a file under the golden folder.
struct GoldenCase {
  std::string file;
  FigureCase figure;
};
void PrintTo(const GoldenCase& g, std::ostream* os);
// The test's name: the file's name without its "kindN_" prefix and extension.
std::string GoldenName(const ::testing::TestParamInfo<GoldenCase>& info);
// The trace lines of a golden file, without its '#' comment lines.
std::vector<std::string> ReadGoldenTrace(const std::string& dir, const std::string& file);
// Traces the figure and checks it against its golden file line by line.
void ExpectMatchesGolden(const GoldenCase& g, const std::string& dir);

// Lines that start with the given verb.
std::vector<std::string> LinesStartingWith(const TraceResult& r, const std::string& verb);

}  // namespace orvi::testing
