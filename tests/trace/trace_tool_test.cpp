// SPDX-License-Identifier: MIT
// orvi-trace's command line, its errors and whole runs checked line by line.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "cli/quote.h"
#include "support/trace_support.h"

namespace orvi::testing {
namespace {

// Runs the orvi-trace command line through RunTrace and compares its exit status, error text and
// output lines with values worked out by hand. Most runs replace chance with a scripted list of
// draws, passed as input and read through "--random -", so the order and count of the draws are
// part of what is tested: one draw more or less shifts each later value. Draws writes such a list
// with 17 significant digits, enough for a double to survive the trip through text unchanged. Bad
// command lines go through one parameterized table, and the last tests cover how typed text is
// quoted in errors.
std::string Draws(const std::vector<double>& draws) {
  std::ostringstream out;
  out.precision(17);
  for (double d : draws) out << d << '\n';
  return out.str();
}

// Each value is the midpoint of one twelfth of [0, 1), from 0.5/12 to 11.5/12, well away from the
// edges where rounding could tip a draw into a neighbouring slot. The runs that use it expect
// "SlotKinds 1 2 ... 12", so a slot number and its kind are the same in the expected lines.
std::vector<double> IdentityShuffle() {
  std::vector<double> d;
  for (int i = 0; i < 12; ++i) d.push_back((i + 0.5) / 12);
  return d;
}

TEST(TraceEngine, OneConnectedStrokeLineByLine) {
  // Without a Background setting the run draws the three colour parts first: 0.5 * 256 = 128 each,
  // and 128 + 128 * 256 + 128 * 65536 = 8421504 in the BackColor line.
  std::vector<double> d = {0.5, 0.5, 0.5};  // background 128, 128, 128
  for (double s : IdentityShuffle()) d.push_back(s);
  // Coordinates come in steps of 5 from 95 cells, so 20.5 / 95 falls in the middle of cell 20 and
  // gives 100. With the 3 background and 12 shuffle draws, these 9 make the 24 that the End line
  // reports; a change in how many draws a step takes must be carried into that count.
  for (double s : {20.5 / 95, 40.5 / 95,  // start point (100, 200)
                   60.5 / 95, 40.5 / 95,  // to (300, 200)
                   0.999, 0.0, 0.0,       // red
                   0.0,                   // q = 1: slot 1, kind 1
                   0.5}) {                // pen 4
    d.push_back(s);
  }
  TraceResult r =
      RunTrace({"engine", "--figures", "1", "--set", "Style=4", "--random", "-"}, Draws(d));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines,
            (std::vector<std::string>{
                "BackColor 8421504", "SlotKinds 1 2 3 4 5 6 7 8 9 10 11 12", "ScaleWidth 475",
                "ScaleHeight 475", "FontName Wingdings", "Yield", "DrawWidth 1", "DrawStyle 0",
                "ForeColor 255", "FillStyle 0", "FillColor 255", "Figure 1 1 100 200 300 200 255",
                "DrawWidth 4", "Line 100 200 300 200 255", "Wait 1057", "Yield",
                "End figureCount=1 toX=300 toY=200 CurrentStyle=4 draws=24"}));
}

TEST(TraceEngine, RandomStyleBlackBackgroundRedrawnEndPointAndARing) {
  std::vector<double> d = {0.3};  // style 5 -> 1 + floor(1.2) = 2
  for (double s : IdentityShuffle()) d.push_back(s);
  // Pen 1 in the second figure takes one more draw for its line style, which a wider pen does not:
  // compare the single 0.5 for pen 4 in the test above. The 23 draws here, the 12 of the shuffle
  // and the 1 for the style add up to draws=36. A black background takes none and leaves out the
  // BackColor line.
  for (double s : {0.0,       0.0,                        // first to-point, unused
                   20.5 / 95, 40.5 / 95,                  // from (100, 200)
                   21.5 / 95, 41.5 / 95,                  // (105, 205): too close
                   22.5 / 95, 40.5 / 95,                  // (110, 200)
                   0.0,       0.0,       0.999,           // blue
                   92.5 / 95,                             // q = 93: slot 6 of style 2
                   0.0,                                   // ring pen 2
                   0.0,       0.0,       0.9999, 0.9999,  // (0, 0) to (470, 470)
                   0.5,       0.25,      0.125,           // 128, 64, 32
                   0.0,                                   // slot 1
                   0.0,       0.9}) {                     // pen 1, dash-dot-dot
    d.push_back(s);
  }
  // The lower-case "connected=0" must work like "Connected=0": the second figure starts at its own
  // drawn (0, 0), not at (110, 200) where the first ended. The tick count starts 296 below 2^32,
  // less than the two waits of 273 together, yet both Wait lines must read 273.
  TraceResult r =
      RunTrace({"engine", "--figures", "2", "--set", "Style=5", "--set", "Background=1", "--set",
                "connected=0", "--set", "Speed=9", "--tick0", "4294967000", "--random", "-"},
               Draws(d));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines, (std::vector<std::string>{
                         "SlotKinds 1 2 3 4 5 6 7 8 9 10 11 12",
                         "ScaleWidth 475",
                         "ScaleHeight 475",
                         "FontName Wingdings",
                         "Yield",
                         "DrawWidth 1",
                         "DrawStyle 0",
                         "ForeColor 16711680",
                         "FillStyle 0",
                         "FillColor 16711680",
                         "Figure 6 6 100 200 110 200 16711680",
                         "DrawWidth 2",
                         "FillStyle 1",
                         "Circle 105 200 5 16711680",
                         "Wait 273",
                         "Yield",
                         "DrawWidth 1",
                         "DrawStyle 0",
                         "ForeColor 2113664",
                         "FillStyle 0",
                         "FillColor 2113664",
                         "Figure 1 1 0 0 470 470 2113664",
                         "DrawWidth 1",
                         "DrawStyle 4",
                         "Line 0 0 470 470 2113664",
                         "Wait 273",
                         "Yield",
                         "End figureCount=2 toX=470 toY=470 CurrentStyle=2 draws=36"}));
}

TEST(TraceEngine, NoFiguresRunsTheSetUpOnly) {
  TraceResult r = RunTrace({"engine", "--figures", "0", "--seed", "4", "--set", "Speed=x"});
  ASSERT_EQ(r.status, 0) << r.err;
  // rfind with position 0 looks for a match at the very start, so comparing its result with 0 is a
  // "starts with" test. The unusable Speed "x" is replaced by 5 before anything else is printed.
  EXPECT_EQ(r.lines.front().rfind("StoreWrite Speed 5", 0), 0u);
  // Yield right before End shows that the set-up was the last thing to run, with no figure or wait
  // after it.
  EXPECT_EQ(r.lines[r.lines.size() - 2], "Yield");
  EXPECT_EQ(r.lines.back().rfind("End figureCount=0 ", 0), 0u);
}

TEST(TraceEngine, TheSameSeedGivesTheSameRun) {
  const std::vector<std::string> args = {"engine", "--figures", "40", "--seed", "123"};
  const TraceResult a = RunTrace(args), b = RunTrace(args);
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.lines, b.lines);
  // Equal runs alone would also pass if the seed were ignored, so a neighbouring seed has to give
  // different lines.
  EXPECT_NE(RunTrace({"engine", "--figures", "40", "--seed", "124"}).lines, a.lines);
}

// The writes come out as Speed, Background, ClearFreq, Style, whatever the order on the command
// line, where Style is first. Values out of range fall back to a default, and so does "1 " with
// its trailing space, which becomes 0. Connected=0 is valid and therefore causes no write. The End
// line shows the repaired values, not the ones given.
TEST(TraceSettings, RepairsInTheEnginesOrderAndTheStateInForce) {
  TraceResult r = RunTrace({"settings", "--set", "Style=0", "--set", "Speed=10", "--set",
                            "ClearFreq=330", "--set", "Background=1 ", "--set", "Connected=0"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines, (std::vector<std::string>{
                         "StoreWrite Speed 5", "StoreWrite Background 0", "StoreWrite ClearFreq 60",
                         "StoreWrite Style 2",
                         "End FigureDelay=1057 CurrentStyle=2 RandomStyle=0 ConnectedLines=0 "
                         "ClearAfter=60 BlackBackground=0 draws=0"}));
}

// The comment line and the blank line in the input don't count as draws. 0.75 picks the style as 1
// + floor(0.75 * 4) = 4. Style 5 is itself valid, so it isn't written back, and flags that are on
// print as -1.
TEST(TraceSettings, RandomStyleMakesItsOneDraw) {
  TraceResult r =
      RunTrace({"settings", "--set", "Style=5", "--set", "Background=1", "--random", "-"},
               "# the style\n\n0.75\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines, (std::vector<std::string>{
                         "End FigureDelay=1057 CurrentStyle=4 RandomStyle=-1 ConnectedLines=-1 "
                         "ClearAfter=60 BlackBackground=-1 draws=1"}));
}

// The input offers two draws and the figure takes one, 0.5 for pen 4; the 0.1 left over is no
// error, and draws=1 counts what was used.
TEST(TraceFigure, TheWorkedExampleOfTheToolsPage) {
  TraceResult r = RunTrace(
      {"figure", "1", "--from", "100,200", "--to", "300,200", "--rgb", "255,0,0", "--random", "-"},
      "0.5\n0.1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines,
            (std::vector<std::string>{
                "DrawWidth 4", "Line 100 200 300 200 255",
                "End toX=300 toY=200 figureRed=255 figureGreen=0 figureBlue=0 figureColor=255 "
                "accentColor=0 prevRed=0 prevGreen=0 prevBlue=0 stepRed=0 stepGreen=0 stepBlue=0 "
                "currentX=300 currentY=200 control=0,0,0,0,0,0,0,0 draws=1"}));
}

// Three draws make the background: 25 + 51 * 256 + 76 * 65536 = 4993817. The fourth goes to the
// shuffle, which needs twelve, so the run stops before SlotKinds. Status 3 sets this apart from
// the bad command lines, which exit with 2 and print nothing.
TEST(TraceTool, TheRandomFileRunningOutKeepsTheLinesAndSaysAfterHowMany) {
  TraceResult r = RunTrace({"engine", "--random", "-"}, "0.1\n0.2\n0.3\n0.4\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.lines, std::vector<std::string>{"BackColor 4993817"});  // 25, 51, 76
  EXPECT_EQ(r.err, "orvi-trace: the random file ran out after 4 draws\n");
}

TEST(TraceTool, AnOptionGivenTwiceCountsAsGivenLast) {
  TraceResult r = RunTrace({"figure", "6", "--from", "1,1", "--to", "9,9", "--from", "0,0", "--rgb",
                            "1,2,3", "--divisor", "1", "--divisor", "3", "--random", "-"},
                           "0.99\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines.front(), "DrawWidth 2");  // 7 / 3
  // The centre (4.5, 4.5) lies halfway between (0, 0) and (9, 9), so the second --from is in
  // force; the first would give (5, 5). The radius is half of 9 * sqrt(2), and the colour is 1 + 2
  // * 256 + 3 * 65536 = 197121.
  EXPECT_EQ(r.lines[2], "Circle 4.5 4.5 6.363961 197121");
}

// Each difference is 65535, and its square, 4294836225, is already too large for a signed 32-bit
// integer; the sum of the two squares is too large for an unsigned one as well. The distance must
// be computed in a wider type to give this radius.
TEST(TraceFigure, PointsAtTheEndsOfTheSixteenBitRangeMeasureTheirDistance) {
  TraceResult r = RunTrace({"figure", "6", "--from", "-32768,-32768", "--to", "32767,32767",
                            "--rgb", "0,0,0", "--random", "-"},
                           "0\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // distance 65535 * sqrt(2) = 92680.4..., half of it as the radius
  EXPECT_EQ(LinesStartingWith(r, "Circle"),
            std::vector<std::string>{"Circle -0.5 -0.5 46340.242 0"});
}

struct BadLine {
  std::vector<std::string> args;
  std::string input;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadLine.
// It lets a failing case show its command line and input rather than the raw bytes of the struct.
void PrintTo(const BadLine& c, std::ostream* os) {
  for (const auto& a : c.args) *os << a << ' ';
  *os << "< \"" << c.input << '"';
}

class TraceToolErrors : public ::testing::TestWithParam<BadLine> {};

// Output must be empty even where a good draw precedes the bad line, as in "0.5\n1.0\n". Counting
// newlines holds the message to one line, including when the input has control characters in it.
TEST_P(TraceToolErrors, ExitTwoWithOneLineAndNoOutput) {
  const BadLine& c = GetParam();
  TraceResult r = RunTrace(c.args, c.input);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.lines.empty());
  EXPECT_EQ(r.err.rfind("orvi-trace: ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// A complete, valid command, so that whatever a case appends is the one thing wrong with it.
const std::vector<std::string> kFigure = {"figure", "2",   "--from", "1,1",
                                          "--to",   "5,5", "--rgb",  "0,0,0"};

// Takes base by value, so the shared kFigure stays unchanged from case to case.
std::vector<std::string> With(std::vector<std::string> base, std::vector<std::string> more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// Several cases sit one step past a limit: figures 0 and 13 around 1 to 12, colour 256, seed and
// tick 4294967296 = 2^32, and a draw of 1.0, since draws lie in [0, 1). "0." with 1023 fives is a
// line of 1025 bytes, one too many, and "0.5\n" with (64 << 20) - 3 newlines is a file one byte
// over 64 MiB. --random and --seed exclude each other in either order. /dev/zero has no end, so
// reading must stop at a bound.
INSTANTIATE_TEST_SUITE_P(
    Table, TraceToolErrors,
    ::testing::Values(
        BadLine{{}, ""}, BadLine{{"draw"}, ""}, BadLine{{"figure"}, ""},
        BadLine{{"figure", "13", "--from", "1,1", "--to", "5,5", "--rgb", "0,0,0"}, ""},
        BadLine{{"figure", "0", "--from", "1,1", "--to", "5,5", "--rgb", "0,0,0"}, ""},
        BadLine{{"figure", "1", "--from", "1,1", "--to", "1,1", "--rgb", "0,0,0"}, ""},
        BadLine{{"figure", "1", "--from", "1,1", "--rgb", "0,0,0"}, ""},
        BadLine{{"figure", "1", "--from", "40000,1", "--to", "5,5", "--rgb", "0,0,0"}, ""},
        BadLine{{"figure", "1", "--from", "1,1,1", "--to", "5,5", "--rgb", "0,0,0"}, ""},
        BadLine{{"figure", "1", "--from", "1,1", "--to", "5,5", "--rgb", "0,256,0"}, ""},
        BadLine{{"figure", "1", "--from", "a,1", "--to", "5,5", "--rgb", "0,0,0"}, ""},
        BadLine{With(kFigure, {"--divisor", "2"}), ""}, BadLine{With(kFigure, {"--divisor"}), ""},
        BadLine{With(kFigure, {"--figures", "3"}), ""},
        BadLine{With(kFigure, {"--set", "Speed=1"}), ""},
        BadLine{With(kFigure, {"--seed", "-1"}), ""},
        BadLine{With(kFigure, {"--seed", "4294967296"}), ""},
        BadLine{With(kFigure, {"--random", "-"}), "0.5\n1.0\n"},
        BadLine{With(kFigure, {"--random", "-"}), "0.5\n-0.1\n"},
        BadLine{With(kFigure, {"--random", "-"}), "half\n"},
        BadLine{With(kFigure, {"--random", "no/such/file"}), ""},
        // A folder, an endless file, a line or a file beyond the bounds.
        BadLine{With(kFigure, {"--random", ORVI_GOLDEN_DIR}), ""},
        BadLine{With(kFigure, {"--random", "/dev/zero"}), ""},
        BadLine{With(kFigure, {"--random", "-"}), std::string(2000, '0') + "\n"},
        BadLine{With(kFigure, {"--random", "-"}), std::string(65 << 20, '\n')},
        BadLine{With(kFigure, {"--random", "-"}), "0." + std::string(1023, '5') + "\n"},
        BadLine{With(kFigure, {"--random", "-"}), "0.5\n" + std::string((64 << 20) - 3, '\n')},
        BadLine{With(kFigure, {"--random", "-", "--seed", "1"}), "0.5\n"},
        BadLine{With(kFigure, {"--seed", "1", "--random", "-"}), "0.5\n"},
        BadLine{With(kFigure, {"--random", "-"}), "0.5\n0.5\x1b[2J\n"},
        BadLine{With(kFigure, {"--bogus", "1"}), ""}, BadLine{{"engine", "--from", "1,1"}, ""},
        BadLine{{"engine", "--figures", "-1"}, ""},
        BadLine{{"engine", "--tick0", "4294967296"}, ""}, BadLine{{"engine", "--set", "=5"}, ""},
        BadLine{{"engine", "--set", "Speed"}, ""}, BadLine{{"settings", "--figures", "2"}, ""},
        BadLine{{"settings", "--tick0", "2"}, ""}));

TEST(TraceTool, TheRandomFilesBoundsHoldUpToTheirLastByte) {
  // Draws enough for the figure, then a line of 1024 bytes before its end, or blank
  // lines up to 64 MiB in all.
  std::string enough;
  for (int i = 0; i < 50; ++i) enough += "0.5\n";
  // The accepted counterparts of the table's one-byte-over cases: "0." with 1022 fives is exactly
  // 1024 bytes before its newline, and the second text is filled up from its 200 bytes of draws to
  // exactly 64 << 20.
  for (const std::string& draws : {enough + "0." + std::string(1022, '5') + "\n",
                                   enough + std::string((64 << 20) - enough.size(), '\n')}) {
    const TraceResult r = RunTrace(With(kFigure, {"--random", "-"}), draws);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
}

TEST(TraceTool, WhatTheUserTypedIsQuotedWithControlsEscaped) {
  // The "\x9b" and "2J" are separate literals because a hex escape takes in every hex digit that
  // follows, and the 2 would become part of it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"engine", "--bogus\n\x1b[31mred"},
        std::vector<std::string>{"dr\raw"},
        With(kFigure, {"--divisor",
                       "\x9b"
                       "2J"}),
        With(kFigure, {"--random", "no/such\n\x1b]0;title\x07"})}) {
    TraceResult r = RunTrace(args);
    EXPECT_EQ(r.status, 2);
    ASSERT_FALSE(r.err.empty());
    // Drops the message's own closing newline, so any control character found in the rest came
    // through from the arguments unescaped.
    const std::string body = r.err.substr(0, r.err.size() - 1);
    for (const char c : body) {
      // Where char is signed, 0x9b is negative: it would pass for a value below 0x20 and never
      // equal 0x9b. The cast makes the comparisons work on byte values.
      const auto u = static_cast<unsigned char>(c);
      EXPECT_FALSE(u < 0x20 || u == 0x7f || u == 0x9b) << r.err;
    }
  }
}

// Well-formed UTF-8 characters stay as they are, while bytes that don't form one are written as \x
// and two hex digits, byte by byte. U+009B is well formed but still escaped, being a control.
// Quotes and backslashes are escaped too, so the closing quote can't be mistaken. The "nul\0" case
// gives its length, 4, because a string built from the bare literal would end before the zero
// byte.
TEST(Quoted, EscapesControlsAndBrokenBytesAndKeepsCharacters) {
  const struct {
    std::string text, quoted;
  } cases[] = {
      {"plain", "\"plain\""},
      {"", "\"\""},
      {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
      {"\x1b[31m", "\"\\x1b[31m\""},
      {"say \"hi\" \\", "\"say \\\"hi\\\" \\\\\""},
      {std::string("nul\0", 4), "\"nul\\x00\""},
      {"\x7f", "\"\\x7f\""},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
      {"\xc2\x9b"
       "2J",
       "\"\\xc2\\x9b2J\""},  // U+009B, a C1 control
      {"\x9b"
       "2J",
       "\"\\x9b2J\""},                          // a lone byte
      {"caf\xe9", "\"caf\\xe9\""},              // Latin-1
      {"\xc0\xaf", "\"\\xc0\\xaf\""},           // overlong
      {"\xe2\x82", "\"\\xe2\\x82\""},           // cut short
      {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Quoted(c.text), c.quoted);
}

}  // namespace
}  // namespace orvi::testing
