// SPDX-License-Identifier: MIT
#include "rules/dialog_values.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings/memory_store.h"

namespace orvi {
namespace {

// Checks how stored texts become the dialog's control values, how the dialog's choices are written
// back, and how bar positions map to values. NotingStore stands between SettingsAccess and a
// MemoryStore, so a test can fill the memory without leaving a note and then see just the writes
// made by the code under test. Loading runs through a table of stored texts, shown values and
// expected repairs; saving compares the noted writes and reads one back. Names are noted as they
// were passed, so a difference in case stays visible even though the store finds them regardless
// of it.
struct Write {
  std::string section, key, text;
  bool operator==(const Write&) const = default;
};
// GoogleTest prints a mismatch through this operator; the quotes make stray spaces in a text
// visible.
std::ostream& operator<<(std::ostream& os, const Write& w) {
  return os << w.section << "/" << w.key << "=\"" << w.text << "\"";
}

// A store in memory with every write noted, in order.
class NotingStore final : public SettingsStore {
 public:
  std::optional<std::string> Get(std::string_view app, std::string_view section,
                                 std::string_view key) override {
    return memory.Get(app, section, key);
  }
  WriteResult Set(std::string_view app, std::string_view section, std::string_view key,
                  std::string_view text) override {
    // Noted before the memory is asked, so the note doesn't depend on the result of the write.
    writes.push_back({std::string(section), std::string(key), std::string(text)});
    return memory.Set(app, section, key, text);
  }
  // The base class does the work and is expected to reach Set for each write; the save test relies
  // on this when it finds five notes for one change. The parameter hides the member of the same
  // name here, but Set still fills the member.
  WriteResult SetAll(std::string_view app, std::string_view section,
                     std::span<const StoreWrite> writes) override {
    ++changes;
    return SettingsStore::SetAll(app, section, writes);
  }
  MemoryStore memory;
  // Counts calls to SetAll, not single writes, so a save made as one group counts as 1.
  int changes = 0;
  std::vector<Write> writes;
};

struct LoadCase {
  const char* name;
  // A map sorts its keys, so the order in which a case lists its texts has no influence on the
  // order of the repairs.
  std::map<std::string, std::string> stored;
  DialogValues shown;
  // The repairs the load writes, in the order it reads the keys.
  std::vector<Write> repairs;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ReadDialogValuesTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ReadDialogValuesTest, ControlsTakeTheStoredTextsAfterTheirRepairs) {
  const LoadCase& c = GetParam();
  NotingStore store;
  // Fills the inner memory directly; going through the store would put these texts among the noted
  // repairs.
  for (const auto& [key, text] : c.stored) store.memory.Set(kAppName, kSectionName, key, text);
  SettingsAccess settings(store);
  const DialogValues v = ReadDialogValues(settings);
  EXPECT_EQ(v.speed, c.shown.speed);
  EXPECT_EQ(v.blackBackground, c.shown.blackBackground);
  EXPECT_EQ(v.connectedLines, c.shown.connectedLines);
  EXPECT_EQ(v.clear.never, c.shown.clear.never);
  // With "never" the count has no meaning, and Shown leaves it at its default, so it is compared
  // only for a real count.
  if (!c.shown.clear.never) {
    EXPECT_EQ(v.clear.count, c.shown.clear.count);
  }
  EXPECT_EQ(v.variety, c.shown.variety);
  EXPECT_EQ(store.writes, c.repairs);
}

// An empty count stands for "never". The variety is a position in the list, one below the stored
// style: style "1" is position 0 and "5" is position 4.
DialogValues Shown(int speed, bool black, bool connected, std::optional<int> count, int variety) {
  DialogValues v;
  v.speed = speed;
  v.blackBackground = black;
  v.connectedLines = connected;
  v.clear.never = !count;
  if (count) v.clear.count = *count;
  v.variety = variety;
  return v;
}

// An accepted text stays as stored even when it is shown rounded: "60.4" shows 60 and "4.6" gives
// 4.6 - 1 = 3.6, so position 4, both without a write. A refused text shows the default and is
// replaced by it in the store, in the order Speed, Background, Connected, ClearFreq, Style.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadDialogValuesTest,
    ::testing::Values(
        // Missing keys give their defaults and are not written.
        LoadCase{"EmptyStoreGivesDefaults", {}, Shown(5, false, true, 60, 1), {}},
        LoadCase{"LeadingZeroCount", {{"ClearFreq", "060"}}, Shown(5, false, true, 60, 1), {}},
        LoadCase{"NeverFromThreeZeros",
                 {{"ClearFreq", "000"}, {"Speed", "7"}},
                 Shown(7, false, true, std::nullopt, 1),
                 {}},
        // Not "000", yet the engine never clears for them either.
        LoadCase{"NeverFromPlainZero", {{"ClearFreq", "0"}}, Shown(5, false, true, {}, 1), {}},
        LoadCase{
            "NeverFromZeroPointFour", {{"ClearFreq", "0.4"}}, Shown(5, false, true, {}, 1), {}},
        LoadCase{"CountRounded",
                 {{"ClearFreq", "60.4"}, {"Style", "1"}},
                 Shown(5, false, true, 60, 0),
                 {}},
        LoadCase{"HighestCountAndBoxes",
                 {{"ClearFreq", "320"}, {"Background", "1"}, {"Connected", "0"}},
                 Shown(5, true, false, 320, 1),
                 {}},
        LoadCase{"InvalidTextsRepairedInReadingOrder",
                 {{"Style", "6"},
                  {"ClearFreq", "64.9"},
                  {"Connected", "2"},
                  {"Background", "1 "},
                  {"Speed", "10"}},
                 Shown(5, false, true, 60, 1),
                 {{"Orvi", "Speed", "5"},
                  {"Orvi", "Background", "0"},
                  {"Orvi", "Connected", "1"},
                  {"Orvi", "ClearFreq", "60"},
                  {"Orvi", "Style", "2"}}},
        LoadCase{"SpeedZeroRepaired",
                 {{"Speed", "0"}},
                 Shown(5, false, true, 60, 1),
                 {{"Orvi", "Speed", "5"}}},
        // 2.5 - 1 = 1.5 goes to the even position 2, "Focused".
        LoadCase{"HalfStyleShowsFocused", {{"Style", "2.5"}}, Shown(5, false, true, 60, 2), {}},
        LoadCase{"StyleFiveIsRandom", {{"Style", "5"}}, Shown(5, false, true, 60, 4), {}},
        LoadCase{"StyleRoundsToRandom", {{"Style", "4.6"}}, Shown(5, false, true, 60, 4), {}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// The order of writing differs from the order of reading: Connected and ClearFreq come before
// Background here.
TEST(SaveDialogChoices, WritesTheFiveKeysInOrderUnderTheLowerCaseSection) {
  NotingStore store;
  SettingsAccess settings(store);
  DialogChoices never;
  never.speed = 9;
  never.connectedLines = false;
  // Zero is the choice "never" and is saved as "000", which a load shows as never again.
  never.clearAfter = 0;
  never.blackBackground = true;
  never.variety = 4;
  SaveDialogChoices(settings, never);
  const std::vector<Write> expected{{"orvi", "Speed", "9"},
                                    {"orvi", "Connected", "0"},
                                    {"orvi", "ClearFreq", "000"},
                                    {"orvi", "Background", "1"},
                                    {"orvi", "Style", "5"}};
  EXPECT_EQ(store.writes, expected);
  EXPECT_EQ(store.changes, 1);

  // Only the notes are cleared; the memory keeps the first save, and the second one overwrites it.
  store.writes.clear();
  DialogChoices counted;
  counted.clearAfter = 10;
  SaveDialogChoices(settings, counted);
  ASSERT_EQ(store.writes.size(), 5u);
  // Counts are padded to three digits, so 10 becomes "010".
  EXPECT_EQ(store.writes[2].text, "010");
  // Read back through the engine's spelling of the section.
  EXPECT_EQ(store.memory.Get(kAppName, kSectionName, "clearfreq"), "010");
}

// Position 0 is the top and holds the largest value. The speed at p is 9 - p, so speed 5 sits at
// 4; the count is 320 - 10 * p, so 60 sits at 26.
TEST(LevelScale, LargerValuesAtTheTopInWholeSteps) {
  EXPECT_EQ(kSpeedScale.Last(), 8);
  EXPECT_EQ(kSpeedScale.ValueAt(0), 9);
  EXPECT_EQ(kSpeedScale.ValueAt(8), 1);
  EXPECT_EQ(kSpeedScale.PositionOf(5), 4);
  EXPECT_EQ(kCountScale.Last(), 31);
  EXPECT_EQ(kCountScale.ValueAt(0), 320);
  EXPECT_EQ(kCountScale.ValueAt(31), 10);
  EXPECT_EQ(kCountScale.PositionOf(60), 26);
  // Off the bar: kept at its ends.
  EXPECT_EQ(kCountScale.ValueAt(-1), 320);
  EXPECT_EQ(kCountScale.ValueAt(40), 10);
  EXPECT_EQ(kCountScale.PositionOf(0), 31);
  EXPECT_EQ(kCountScale.PositionOf(1000), 0);
  // Each position must survive the trip to its value and back, or a control set from its own value
  // would jump.
  for (int p = 0; p <= kCountScale.Last(); ++p) {
    EXPECT_EQ(kCountScale.PositionOf(kCountScale.ValueAt(p)), p);
    EXPECT_EQ(kCountScale.ValueAt(p) % 10, 0);
  }
}

// In ASCII '0' comes just before '1' and ':' just after '9', so both ends of the range are tested
// from outside.
TEST(SpeedForKey, OnlyTheDigitsOneToNine) {
  EXPECT_EQ(SpeedForKey('1'), 1);
  EXPECT_EQ(SpeedForKey('7'), 7);
  EXPECT_EQ(SpeedForKey('9'), 9);
  EXPECT_EQ(SpeedForKey('0'), std::nullopt);
  EXPECT_EQ(SpeedForKey(':'), std::nullopt);
  EXPECT_EQ(SpeedForKey('a'), std::nullopt);
}

}  // namespace
}  // namespace orvi
