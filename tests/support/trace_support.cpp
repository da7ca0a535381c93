// SPDX-License-Identifier: MIT
#include "support/trace_support.h"

#include <fstream>
#include <sstream>

#include "trace_tool.h"

namespace orvi::testing {

TraceResult RunTrace(const std::vector<std::string>& args, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  TraceResult r;
  r.status = RunTraceTool(args, in, out, err);
  std::istringstream lines(out.str());
  // getline drops the line ends and still returns a last line that has none; empty output gives an
  // empty list.
  for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
  r.err = err.str();
  return r;
}

TraceResult TraceFigure(const FigureCase& c) {
  std::ostringstream draws;
  // Seventeen significant digits bring any double back unchanged from its text. The default of six
  // would turn 0.12345678 into 0.123457 and feed the figure another number.
  draws.precision(17);
  for (double d : c.draws) draws << d << '\n';
  auto pair = [](int a, int b) { return std::to_string(a) + "," + std::to_string(b); };
  return RunTrace(
      {"figure", std::to_string(c.kind), "--from", pair(c.fromX, c.fromY), "--to",
       pair(c.toX, c.toY), "--rgb",
       std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue),
       "--divisor", std::to_string(c.divisor), "--random", "-"},
      draws.str());
}

std::vector<std::pair<std::string, std::string>> EndFields(const TraceResult& r) {
  std::vector<std::pair<std::string, std::string>> fields;
  // A trace that does not finish with an End line yields no fields, even if one occurs earlier.
  if (r.lines.empty() || r.lines.back().rfind("End ", 0) != 0) return fields;
  std::istringstream in(r.lines.back().substr(4));
  for (std::string tok; in >> tok;) {
    const auto eq = tok.find('=');
    // A token without '=' becomes a key with empty text.
    fields.emplace_back(tok.substr(0, eq), eq == std::string::npos ? "" : tok.substr(eq + 1));
  }
  return fields;
}

std::string EndField(const TraceResult& r, const std::string& key) {
  for (const auto& [k, v] : EndFields(r)) {
    if (k == key) return v;
  }
  // The marker makes a failed comparison name the absent field.
  return "<missing " + key + ">";
}

void PrintTo(const GoldenCase& g, std::ostream* os) { *os << g.file; }

std::string GoldenName(const ::testing::TestParamInfo<GoldenCase>& info) {
  const std::string& file = info.param.file;
  // For "kind3_dots.txt" start is 6 and the point is at 10, which leaves "dots". Without a '_',
  // npos + 1 wraps to 0 and the name starts at the beginning.
  const auto start = file.find('_') + 1;
  return file.substr(start, file.find('.') - start);
}

std::vector<std::string> ReadGoldenTrace(const std::string& dir, const std::string& file) {
  // A file that cannot be opened gives an empty list, which ExpectMatchesGolden reports as
  // missing.
  std::ifstream in(dir + "/" + file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

void ExpectMatchesGolden(const GoldenCase& g, const std::string& dir) {
  const std::vector<std::string> expected = ReadGoldenTrace(dir, g.file);
  ASSERT_FALSE(expected.empty()) << "missing golden file " << g.file;
  const TraceResult r = TraceFigure(g.figure);
  // ASSERT leaves only this function; the calling test carries on.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines, expected);
}

std::vector<std::string> LinesStartingWith(const TraceResult& r, const std::string& verb) {
  std::vector<std::string> out;
  for (const auto& l : r.lines) {
    // The added space keeps "Line" from matching "LineBox 1"; the second test admits a verb
    // standing alone.
    if (l.rfind(verb + " ", 0) == 0 || l == verb) out.push_back(l);
  }
  return out;
}

}  // namespace orvi::testing
