// SPDX-License-Identifier: MIT
#include "rules/dialog_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings/memory_store.h"

namespace orvi {
namespace {

// What the controls show.
struct Seen {
  // The speed and its label start in step, as the dialog is built with them. A load that finds the
  // same speed therefore has nothing to show.
  int speed = kInitialSpeed;
  std::string speedLabel = WholeText(kInitialSpeed);
  int count = kInitialCount;
  // Starts empty although the count is already set, so a test can tell whether the model asked for
  // the label.
  std::string countLabel;
  bool never = false;
  bool countEnabled = true;
  bool connected = true;
  bool black = false;
  // No entry is chosen yet. Any stored style differs from this, so a load passes through the
  // model's change of variety.
  int variety = -1;
  int clears = 0;  // how often the preview was cleared
  // The comparison includes the number of clears, so an expected value also fixes how often the
  // preview was wiped.
  bool operator==(const Seen&) const = default;
};
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "speed " << s.speed << " \"" << s.speedLabel << "\", count " << s.count << " \""
      << s.countLabel << "\"" << (s.never ? " never" : "") << (s.countEnabled ? "" : " disabled")
      << (s.connected ? " connected" : "") << (s.black ? " black" : "") << ", variety " << s.variety
      << ", " << s.clears << " clears";
}

// The controls as a host shows them, after what the model asked of it; they
// start as the dialog builds them, before the load.
class ShownControls final : public DialogControls {
 public:
  Seen seen;
  bool speedHighlighted = false, countHighlighted = false;
  // Stays empty until the model sets a colour, which keeps "never asked" apart from black.
  std::optional<Color> backColor;
  // Raised by each override, even when the value is the same as before; an unchanged total proves
  // that the model asked for nothing.
  int calls = 0;

  void ShowSpeed(int v) override { ++calls, seen.speed = v; }
  void ShowSpeedLabel(std::string_view t) override { ++calls, seen.speedLabel = t; }
  void ShowCount(int v) override { ++calls, seen.count = v; }
  void ShowCountLabel(std::string_view t) override { ++calls, seen.countLabel = t; }
  void ShowNever(bool v) override { ++calls, seen.never = v; }
  void EnableCount(bool v) override { ++calls, seen.countEnabled = v; }
  void ShowConnected(bool v) override { ++calls, seen.connected = v; }
  void ShowBlackBackground(bool v) override { ++calls, seen.black = v; }
  void ShowVariety(int v) override { ++calls, seen.variety = v; }
  // The conditional picks one of the two flags as the target of the assignment, so the other bar's
  // flag stays as it was.
  void HighlightLabel(DialogBar bar, bool on) override {
    ++calls;
    (bar == DialogBar::Speed ? speedHighlighted : countHighlighted) = on;
  }
  void SetPreviewBackColor(Color c) override { ++calls, backColor = c; }
  void ClearPreview() override { ++calls, ++seen.clears; }
};

// The module state's fields that the dialog sets.
struct StateSeen {
  // Listed in the order in which SeenOf and the expected values fill them. Neighbouring flags have
  // the same type, so a swap would still compile.
  std::int32_t figureDelay;
  std::int16_t clearAfter;
  bool connected, black;
  std::int32_t currentStyle;
  bool randomStyle;
  bool operator==(const StateSeen&) const = default;
};
StateSeen SeenOf(const ModuleState& s) {
  return {s.FigureDelay,     s.ClearAfter,   s.ConnectedLines,
          s.BlackBackground, s.CurrentStyle, s.RandomStyle};
}
void PrintTo(const StateSeen& s, std::ostream* os) {
  *os << "delay " << s.figureDelay << ", clear after " << s.clearAfter
      << (s.connected ? ", connected" : "") << (s.black ? ", black" : "") << ", style "
      << s.currentStyle << (s.randomStyle ? " (random)" : "");
}

// Every draw is 0.6: a colour of 153, 153, 153 and, for Random, style 1 + 2 = 3.
class HalfwayRandom final : public RandomSource {
 public:
  // Lets a test prove that a random number was taken only when a colour or a style needed one.
  int draws = 0;
  double Next() override {
    ++draws;
    return 0.6;
  }
  // Seeding has no effect, which keeps the draws the same in each test.
  void Seed(std::uint64_t) override {}
};

struct NotedStore final : SettingsStore {
  std::optional<std::string> Get(std::string_view app, std::string_view section,
                                 std::string_view key) override {
    return memory.Get(app, section, key);
  }
  WriteResult Set(std::string_view app, std::string_view section, std::string_view key,
                  std::string_view text) override {
    // Noted as section, key and text, in the order of the writes; the application's name is left
    // out.
    writes.push_back(std::string(section) + "/" + std::string(key) + "=" + std::string(text));
    return memory.Set(app, section, key, text);
  }
  // Tests fill this directly, so the values they prepare do not appear among the noted writes.
  MemoryStore memory;
  std::vector<std::string> writes;
};

class DialogModelTest : public ::testing::Test {
 protected:
  DialogModelTest() : model(shown, state, random) {}
  // Puts the given texts into the store and loads the model from it. Keys that are not given are
  // absent from the store, so an empty map loads the defaults.
  void Load(const std::map<std::string, std::string>& stored = {}) {
    for (const auto& [key, text] : stored) store.memory.Set(kAppName, kSectionName, key, text);
    SettingsAccess settings(store);
    model.Load(settings);
  }
  ShownControls shown;
  // As the preview's engine reads the defaults.
  ModuleState state{DelayForSpeed(kInitialSpeed), 2, false, true, kInitialCount, false};
  HalfwayRandom random;
  NotedStore store;
  // Declared last because members are built in order: the controls, the state and the random
  // source exist before the model gets them and outlive it.
  DialogModel model;
};

// What one event leaves, after a load of the defaults (speed 5, count 60 with
// After, connected lines, a random background, Coherent).
struct EventCase {
  const char* name;
  // One or more calls on the model, run after the load.
  std::function<void(DialogModel&)> events;
  Seen seen;  // clears counted from the load on
  // The module state afterwards, besides the lines and background shown.
  struct {
    // The delay and the clearing interval that the engine would use; the interval is 0 under
    // Never, whatever the bar shows.
    std::int32_t figureDelay;
    std::int16_t clearAfter;
    std::int32_t currentStyle;
    bool randomStyle;
  } state;
};
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture's members with a parameter, so the same load helper serves both the single
// tests and the table.
class DialogEventTest : public DialogModelTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(DialogEventTest, ControlsStateAndPreviewFollowTheEvent) {
  const EventCase& c = GetParam();
  Load();
  // The load has already cleared the preview once, for the variety; only the event's own clears
  // should count.
  shown.seen.clears = 0;
  c.events(model);
  EXPECT_EQ(shown.seen, c.seen);
  EXPECT_EQ(SeenOf(state), (StateSeen{c.state.figureDelay, c.state.clearAfter, c.seen.connected,
                                      c.seen.black, c.state.currentStyle, c.state.randomStyle}));
  // The values the model keeps are the ones shown.
  const DialogValues& v = model.values();
  // Starts from what is shown and replaces the fields that the model keeps, so a difference can
  // only come from those. The labels and the clears have no counterpart in the values.
  Seen kept = shown.seen;
  kept.speed = v.speed;
  kept.count = v.clear.count;
  kept.never = v.clear.never;
  kept.connected = v.connectedLines;
  kept.black = v.blackBackground;
  kept.variety = v.variety;
  EXPECT_EQ(kept, shown.seen);
  // No event writes the store: only OK does.
  EXPECT_TRUE(store.writes.empty());
}

// For the rows that leave the speed alone.
constexpr std::int32_t kDelay5 = DelayForSpeed(5);

// The first group of a row follows the fields of Seen, the second the delay, the interval, the
// style and whether it is random. Styles count from 1 and list entries from 0, so entry 1 is style
// 2 and entry 3 is style 4. Entry 4 is Random, which draws style 3 here. Values off a bar are
// brought onto it: speed 12 becomes 9, and count 125, halfway between two steps, becomes 120.
const EventCase kEventCases[] = {
    {"SpeedSetsItsLabelAndTheDelay",
     [](DialogModel& m) { m.SpeedChanged(7); },
     {7, "7", 60, "60 ", false, true, true, false, 1, 0},
     {DelayForSpeed(7), 60, 2, false}},
    {"SpeedOffTheBarStopsAtItsEnd",
     [](DialogModel& m) { m.SpeedChanged(12); },
     {9, "9", 60, "60 ", false, true, true, false, 1, 0},
     {DelayForSpeed(9), 60, 2, false}},
    {"DigitKeySetsTheSpeed",
     [](DialogModel& m) { m.SpeedKey('3'); },
     {3, "3", 60, "60 ", false, true, true, false, 1, 0},
     {DelayForSpeed(3), 60, 2, false}},
    {"ZeroAndOtherKeysChangeNothing",
     [](DialogModel& m) {
       // No speed is 0, and the colon directly follows '9' in ASCII, so the row tries both edges
       // of the accepted digits as well as a letter.
       m.SpeedKey('0');
       m.SpeedKey('a');
       m.SpeedKey(':');
     },
     {5, "5", 60, "60 ", false, true, true, false, 1, 0},
     {kDelay5, 60, 2, false}},
    {"CountSetsItsLabelWithABlank",
     [](DialogModel& m) { m.CountChanged(320); },
     {5, "5", 320, "320 ", false, true, true, false, 1, 0},
     {kDelay5, 320, 2, false}},
    {"CountBetweenStepsGoesToTheNearestEven",
     [](DialogModel& m) { m.CountChanged(125); },
     {5, "5", 120, "120 ", false, true, true, false, 1, 0},
     {kDelay5, 120, 2, false}},
    {"NeverDisablesTheCountAndClears",
     [](DialogModel& m) { m.NeverChosen(true); },
     {5, "5", 60, "60 ", true, false, true, false, 1, 1},
     {kDelay5, 0, 2, false}},
    {"NeverTwiceClearsOnce",
     [](DialogModel& m) {
       m.NeverChosen(true);
       // The second call brings no change, so the clears stay at one.
       m.NeverChosen(true);
     },
     {5, "5", 60, "60 ", true, false, true, false, 1, 1},
     {kDelay5, 0, 2, false}},
    {"AfterEnablesTheCountAgainWithTheBarsValue",
     [](DialogModel& m) {
       // The bar keeps its 90 while Never sets the interval to 0, and After brings the 90 back.
       // Choosing Never and leaving it clear once each, which makes two; moving the bar clears
       // nothing.
       m.CountChanged(90);
       m.NeverChosen(true);
       m.NeverChosen(false);
     },
     {5, "5", 90, "90 ", false, true, true, false, 1, 2},
     {kDelay5, 90, 2, false}},
    {"ConnectedOffClears",
     [](DialogModel& m) { m.ConnectedChanged(false); },
     {5, "5", 60, "60 ", false, true, false, false, 1, 1},
     {kDelay5, 60, 2, false}},
    EventCase{"BlackBackgroundClears",
              [](DialogModel& m) { m.BlackBackgroundChanged(true); },
              {5, "5", 60, "60 ", false, true, true, true, 1, 1},
              {kDelay5, 60, 2, false}},
    {"VarietyChoosesTheStyle",
     [](DialogModel& m) { m.VarietyChosen(3); },
     {5, "5", 60, "60 ", false, true, true, false, 3, 1},
     {kDelay5, 60, 4, false}},
    {"RandomDrawsAStyleAtOnce",
     [](DialogModel& m) { m.VarietyChosen(4); },
     {5, "5", 60, "60 ", false, true, true, false, 4, 1},
     {kDelay5, 60, 3, true}},
    {"TheSameValuesAgainChangeNothing",
     [](DialogModel& m) {
       // These are the values the load left, so neither the clears nor the state may move.
       m.SpeedChanged(5);
       m.CountChanged(60);
       m.NeverChosen(false);
       m.ConnectedChanged(true);
       m.BlackBackgroundChanged(false);
       m.VarietyChosen(1);
     },
     {5, "5", 60, "60 ", false, true, true, false, 1, 0},
     {kDelay5, 60, 2, false}},
};

INSTANTIATE_TEST_SUITE_P(Events, DialogEventTest, ::testing::ValuesIn(kEventCases),
                         [](const ::testing::TestParamInfo<EventCase>& info) {
                           // The row's name becomes part of the test's name, so it must be unique
                           // and made of letters, digits and underscores.
                           return info.param.name;
                         });

TEST_F(DialogModelTest, AnEventWithTheValueShownAsksNothingOfTheControls) {
  Load();
  // Taken after the load, which makes calls of its own; only the difference matters.
  const int calls = shown.calls;
  const int draws = random.draws;
  model.SpeedChanged(5);
  model.SpeedKey('5');
  model.CountChanged(60);
  model.NeverChosen(false);
  model.ConnectedChanged(true);
  model.BlackBackgroundChanged(false);
  model.VarietyChosen(1);
  EXPECT_EQ(shown.calls, calls);
  EXPECT_EQ(random.draws, draws);
}

TEST_F(DialogModelTest, BackgroundTurnsBlackAndBackToARandomColour) {
  Load();
  model.BlackBackgroundChanged(true);
  // Black is a fixed colour and takes no draw; the way back draws a new one.
  EXPECT_EQ(shown.backColor, Color{0});
  model.BlackBackgroundChanged(false);
  EXPECT_EQ(shown.backColor, Rgb(153, 153, 153));
  EXPECT_EQ(shown.seen.clears, 3);  // the load's variety, then one for each change
}

TEST_F(DialogModelTest, FocusHighlightsTheBarsLabel) {
  model.BarFocus(DialogBar::Speed, true);
  EXPECT_TRUE(shown.speedHighlighted);
  EXPECT_FALSE(shown.countHighlighted);
  // The count gains the focus before the speed loses it, so for a moment both are highlighted.
  // Neither event may touch the other bar's label.
  model.BarFocus(DialogBar::Count, true);
  model.BarFocus(DialogBar::Speed, false);
  EXPECT_FALSE(shown.speedHighlighted);
  EXPECT_TRUE(shown.countHighlighted);
}

TEST_F(DialogModelTest, LoadOfTheDefaultsShowsTheCountAlthoughTheBarStoodThere) {
  // The state is emptied and given a delay of -1, so a write by the load would be noticed even if
  // it wrote the usual value.
  state = {};
  state.FigureDelay = -1;
  Load();
  EXPECT_EQ(shown.seen.countLabel, "60 ");
  EXPECT_EQ(state.ClearAfter, 60);
  // The speed bar stood at 5: no change, its label as built.
  EXPECT_EQ(state.FigureDelay, -1);
  EXPECT_EQ(shown.seen.speedLabel, "5");
  // Nothing was chosen in the list, so the stored style always counts as a change.
  EXPECT_EQ(shown.seen.variety, 1);
  EXPECT_EQ(state.CurrentStyle, 2);
  EXPECT_EQ(shown.seen.clears, 1);
  // The stored background is the one the control already shows, so no colour is drawn for it.
  EXPECT_EQ(random.draws, 0);
}

TEST_F(DialogModelTest, LoadOfNeverSelectsItAndDisablesTheCount) {
  // "000" is the stored form of Never, and style 5 is the list's fifth entry, Random, at index 4.
  Load({{"ClearFreq", "000"}, {"Speed", "7"}, {"Background", "1"}, {"Style", "5"}});
  EXPECT_TRUE(shown.seen.never);
  EXPECT_FALSE(shown.seen.countEnabled);
  // The bar's count is not shown when Never is loaded, so its label stays as it was built.
  EXPECT_EQ(shown.seen.countLabel, "");
  EXPECT_EQ(state.ClearAfter, 0);
  EXPECT_EQ(shown.seen.speedLabel, "7");
  EXPECT_EQ(shown.backColor, Color{0});
  EXPECT_EQ(shown.seen.variety, 4);
  EXPECT_TRUE(state.RandomStyle);
  // Black needs no draw; Random draws its style.
  EXPECT_EQ(random.draws, 1);
  EXPECT_TRUE(store.writes.empty());
}

TEST_F(DialogModelTest, LoadRepairsInvalidTextsInTheStore) {
  Load({{"Speed", "10"}, {"ClearFreq", "64.9"}});
  // Speed 10 is above the bar and becomes 5; 64.9 is no whole ten and becomes 60. Both are written
  // back during the load, in this order. The section's spelling is compared exactly: repairs go to
  // "Orvi", while the writes of Save go to "orvi".
  EXPECT_EQ(store.writes, (std::vector<std::string>{"Orvi/Speed=5", "Orvi/ClearFreq=60"}));
  EXPECT_EQ(shown.seen.countLabel, "60 ");
}

TEST_F(DialogModelTest, OkStoresWhatTheControlsShowAndNeverAsThreeZeros) {
  Load({{"ClearFreq", "130"}});
  // Leaves only the writes of Save to be compared.
  store.writes.clear();
  model.SpeedKey('9');
  model.NeverChosen(true);
  model.BlackBackgroundChanged(true);
  model.ConnectedChanged(false);
  model.VarietyChosen(4);
  SettingsAccess settings(store);
  EXPECT_TRUE(model.Save(settings).kept);
  // Save writes the five settings in a fixed order, changed or not. The list's entry 4 is stored
  // as style 5, and Never replaces the 130 that the bar still holds.
  EXPECT_EQ(store.writes,
            (std::vector<std::string>{"orvi/Speed=9", "orvi/Connected=0", "orvi/ClearFreq=000",
                                      "orvi/Background=1", "orvi/Style=5"}));

  store.writes.clear();
  // Leaving Never makes the bar's 130 the value to store again, so it must have survived the first
  // Save.
  model.NeverChosen(false);
  EXPECT_TRUE(model.Save(settings).kept);
  // Guards the access by index below; the count is the third setting written.
  ASSERT_EQ(store.writes.size(), 5u);
  EXPECT_EQ(store.writes[2], "orvi/ClearFreq=130");
}

// The labels follow from the highest values of the bars, and the count's includes its trailing
// blank. The last check ties it to the table, so a new limit there must widen the label too.
TEST(WidestValueLabels, ComeFromTheSettingsTable) {
  EXPECT_EQ(WidestSpeedLabel(), "9");
  EXPECT_EQ(WidestCountLabel(), "320 ");
  EXPECT_EQ(WidestCountLabel(), CountLabelText(FactsOf(SettingKey::ClearFreq).control.highest));
}

}  // namespace
}  // namespace orvi
