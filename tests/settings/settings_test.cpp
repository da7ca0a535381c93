// SPDX-License-Identifier: MIT
// Stored texts: which are valid, what they mean, and how bad ones are repaired.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "settings/memory_store.h"
#include "settings/settings.h"
#include "trace/scripted_random.h"

namespace orvi {
namespace {

// Reading stops at the first character that cannot continue the number, so "1,5" gives 1 and
// "0x10" gives 0. Blanks may come before the sign but not after it: "- 4" gives 0, as does a text
// with no number at all.
TEST(LeadingNumber, ReadsTheDecimalNumberATextBeginsWith) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"060", 60},  {"  7", 7}, {"\t12x", 12}, {"60.4", 60.4}, {"-10", -10}, {"+5", 5},
      {".5", 0.5},  {"5.", 5},  {"", 0},       {"-", 0},       {"abc", 0},   {"0x10", 0},
      {"1e400", 1}, {"3 4", 3}, {"- 4", 0},    {"1,5", 1},     {"000", 0},   {"0.4", 0.4},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// A double ends near 1.8e308, so 500 nines become infinite, and 400 zeros after the point put the
// last digit below the smallest double, which gives 0. Both results can still be compared with a
// range, so the caller needs no separate error case.
TEST(LeadingNumber, HugeNumbersAreSimplyFarOutOfRange) {
  EXPECT_GT(LeadingNumber("99999999999999999999"), 320);
  const std::string huge(500, '9');
  EXPECT_TRUE(std::isinf(LeadingNumber(huge)));
  EXPECT_LT(LeadingNumber("-" + huge), 0);
  EXPECT_EQ(LeadingNumber("0." + std::string(400, '0') + "1"), 0);
}

struct RepairCase {
  SettingKey key;
  const char* stored;
  bool valid;
};

// GoogleTest finds this overload through the parameter's namespace and uses it to describe a
// failing case instead of dumping the struct's bytes.
void PrintTo(const RepairCase& c, std::ostream* os) {
  *os << KeyName(c.key) << "=\"" << c.stored << (c.valid ? "\" kept" : "\" repaired");
}

class ValidityTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(ValidityTest, ValidTextsAreKeptAndOthersRepairedToTheDefault) {
  const RepairCase c = GetParam();
  MemoryStore store;
  // The text goes straight into the store, past SettingsAccess, so the observer below hears of
  // nothing but a repair.
  store.Set(kAppName, kSectionName, KeyName(c.key), c.stored);
  std::vector<std::string> writes;
  SettingsAccess access(store, [&](std::string_view k, std::string_view t) {
    writes.push_back(std::string(k) + "=" + std::string(t));
  });
  const std::string expected = c.valid ? c.stored : std::string(DefaultText(c.key));
  EXPECT_EQ(access.ReadSetting(c.key), expected) << '"' << c.stored << '"';
  // The store is read again because returning the default is not enough: a bad text must also be
  // replaced where it is kept, and a valid one must stay as it was typed, so "060" does not turn
  // into "60".
  EXPECT_EQ(store.Get(kAppName, kSectionName, KeyName(c.key)), expected);
  if (c.valid) {
    EXPECT_TRUE(writes.empty());
  } else {
    // Comparing the whole list also catches a repair that is reported twice or under another key.
    EXPECT_EQ(writes, std::vector<std::string>{std::string(KeyName(c.key)) + "=" +
                                               std::string(DefaultText(c.key))});
  }
}

// Speed and the two switches must match a single character exactly, so " 7" and "1 " are repaired.
// ClearFreq is judged by its rounded number: "60.4" counts as 60 and is kept, while "64.9" becomes
// 65 and "315" lies between two steps of ten. Style is held to its range before rounding: "5.4" is
// refused although it would round to 5.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidityTest,
    ::testing::Values(
        RepairCase{SettingKey::Speed, "7", true}, RepairCase{SettingKey::Speed, "1", true},
        RepairCase{SettingKey::Speed, "9", true}, RepairCase{SettingKey::Speed, "10", false},
        RepairCase{SettingKey::Speed, "", false}, RepairCase{SettingKey::Speed, "a", false},
        RepairCase{SettingKey::Speed, "0", false}, RepairCase{SettingKey::Speed, " 7", false},
        RepairCase{SettingKey::Speed, "-", false}, RepairCase{SettingKey::Background, "1", true},
        RepairCase{SettingKey::Background, "0", true},
        RepairCase{SettingKey::Background, "1 ", false},
        RepairCase{SettingKey::Background, "yes", false},
        RepairCase{SettingKey::Connected, "2", false}, RepairCase{SettingKey::Connected, "", false},
        RepairCase{SettingKey::ClearFreq, "060", true},
        RepairCase{SettingKey::ClearFreq, "000", true},
        RepairCase{SettingKey::ClearFreq, "0", true},
        RepairCase{SettingKey::ClearFreq, "60.4", true},
        RepairCase{SettingKey::ClearFreq, "320", true},
        RepairCase{SettingKey::ClearFreq, "5", false},
        RepairCase{SettingKey::ClearFreq, "64.9", false},
        RepairCase{SettingKey::ClearFreq, "315", false},
        RepairCase{SettingKey::ClearFreq, "330", false},
        RepairCase{SettingKey::ClearFreq, "-10", false},
        RepairCase{SettingKey::ClearFreq, "99999999999999999999", false},
        RepairCase{SettingKey::ClearFreq, "1e400", false},  // exponents are not read: 1
        RepairCase{SettingKey::Style, "4.6", true}, RepairCase{SettingKey::Style, "2.5", true},
        RepairCase{SettingKey::Style, "0", false}, RepairCase{SettingKey::Style, "6", false},
        RepairCase{SettingKey::Style, "word", false}, RepairCase{SettingKey::Style, "5.4", false},
        RepairCase{SettingKey::Style, "0x10", false}));

// A missing key differs from an empty text: an empty Speed is repaired in the store, while here
// the default is only returned, and neither the store nor the observer sees a write.
TEST(ReadSetting, AMissingKeyGivesItsDefaultAndIsNotWritten) {
  MemoryStore store;
  int writes = 0;
  SettingsAccess access(store, [&](std::string_view, std::string_view) { ++writes; });
  for (SettingKey k : {SettingKey::Speed, SettingKey::Background, SettingKey::Connected,
                       SettingKey::ClearFreq, SettingKey::Style}) {
    EXPECT_EQ(access.ReadSetting(k), DefaultText(k));
    EXPECT_FALSE(store.Get(kAppName, kSectionName, KeyName(k)).has_value());
  }
  EXPECT_EQ(writes, 0);
}

TEST(MemoryStore, NamesMatchWithoutRegardToCase) {
  MemoryStore store;
  store.Set("quilmor", kDialogSectionName, "CLEARFREQ", "010");
  EXPECT_EQ(store.Get(kAppName, kSectionName, "ClearFreq"), "010");
  // This write spells the names differently from the first one, yet it must replace that entry. If
  // it added a second one, the read below could still find "010".
  store.Set(kAppName, kSectionName, "clearfreq", "020");
  EXPECT_EQ(store.Get("QUILMOR", "ORVI", "ClearFreq"), "020");
}

struct StateCase {
  const char* speed;
  const char* background;
  const char* connected;
  const char* clearFreq;
  const char* style;
  // The initialisers in the table follow the member order of ModuleState: delay, style, random
  // style, connected lines, clear interval, black background.
  ModuleState expected;
  // How many random numbers loading may take. An extra draw would shift every later number taken
  // from the same source.
  int draws;
};

void PrintTo(const StateCase& c, std::ostream* os) {
  *os << "Speed=" << c.speed << " Background=" << c.background << " Connected=" << c.connected
      << " ClearFreq=" << c.clearFreq << " Style=" << c.style;
}

class ModuleStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(ModuleStateTest, ValidTextsBecomeTheStateInForce) {
  const StateCase c = GetParam();
  MemoryStore store;
  store.Set(kAppName, kSectionName, "Speed", c.speed);
  store.Set(kAppName, kSectionName, "Background", c.background);
  store.Set(kAppName, kSectionName, "Connected", c.connected);
  store.Set(kAppName, kSectionName, "ClearFreq", c.clearFreq);
  store.Set(kAppName, kSectionName, "Style", c.style);
  SettingsAccess access(store);
  ModuleState s{};
  // The script holds a single number, enough for the one draw that a random style needs; the
  // counting wrapper shows whether it was taken.
  ScriptedRandom random({0.6});
  CountingRandom counted(random);
  int backgrounds = 0;
  LoadModuleState(access, s, counted, [&] { ++backgrounds; });
  EXPECT_EQ(s.FigureDelay, c.expected.FigureDelay);
  EXPECT_EQ(s.CurrentStyle, c.expected.CurrentStyle);
  EXPECT_EQ(s.RandomStyle, c.expected.RandomStyle);
  EXPECT_EQ(s.ConnectedLines, c.expected.ConnectedLines);
  EXPECT_EQ(s.ClearAfter, c.expected.ClearAfter);
  EXPECT_EQ(s.BlackBackground, c.expected.BlackBackground);
  // The callback must run exactly once when the background is not black, and not at all when it
  // is.
  EXPECT_EQ(backgrounds, c.expected.BlackBackground ? 0 : 1);
  EXPECT_EQ(static_cast<int>(counted.count()), c.draws);
}

// Style 2.5 gives 2, so a half goes to the even neighbour, not upwards. A higher Speed means a
// shorter delay: 2801 at 1, 1057 at 5 and 273 at 9. "060" and "60.4" both end as 60, and "000" as
// 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ModuleStateTest,
    ::testing::Values(StateCase{"7", "0", "1", "060", "2", {569, 2, false, true, 60, false}, 0},
                      StateCase{"1", "1", "0", "000", "1", {2801, 1, false, false, 0, true}, 0},
                      StateCase{"9", "0", "0", "0", "3", {273, 3, false, false, 0, false}, 0},
                      StateCase{"5", "0", "1", "60.4", "2.5", {1057, 2, false, true, 60, false}, 0},
                      // 4.6 rounds to 5: a random style, one draw (0.6 gives style 3).
                      StateCase{"5", "0", "1", "320", "4.6", {1057, 3, true, true, 320, false}, 1},
                      StateCase{"5", "0", "1", "10", "5", {1057, 3, true, true, 10, false}, 1}));

// A store that remembers each change it was asked for, as the file would see it.
class ChangeLog final : public SettingsStore {
 public:
  // Nothing can be read back from this store; the tests look at the list of changes instead.
  std::optional<std::string> Get(std::string_view, std::string_view, std::string_view) override {
    return std::nullopt;
  }
  WriteResult Set(std::string_view, std::string_view section, std::string_view key,
                  std::string_view text) override {
    // A single write is logged without the closing ';' that SetAll puts after each pair, so the
    // log tells the two calls apart.
    changes.push_back(std::string(section) + ":" + std::string(key) + "=" + std::string(text));
    return WriteResult::Kept();
  }
  // Overriding this is what makes a batch visible as one entry, with its pairs in the order they
  // arrived.
  WriteResult SetAll(std::string_view, std::string_view section,
                     std::span<const StoreWrite> writes) override {
    std::string change = std::string(section) + ":";
    for (const StoreWrite& w : writes)
      change += std::string(w.key) + "=" + std::string(w.text) + ";";
    changes.push_back(change);
    return WriteResult::Kept();
  }
  std::vector<std::string> changes;
};

TEST(WriteSettings, LandsAllKeysAsOneChangeInTheirOrder) {
  ChangeLog store;
  std::vector<std::string> observed;
  SettingsAccess access(store, [&](std::string_view k, std::string_view t) {
    observed.push_back(std::string(k) + "=" + std::string(t));
  });
  // Each key gets a different text, so a swapped pair or a changed order shows up in the
  // comparison.
  const SettingsAccess::Write writes[] = {{SettingKey::Speed, "9"},
                                          {SettingKey::Connected, "0"},
                                          {SettingKey::ClearFreq, "000"},
                                          {SettingKey::Background, "1"},
                                          {SettingKey::Style, "4"}};
  access.WriteSettings(writes, kDialogSectionName);
  // One entry in the list proves one call to the store. The observer, by contrast, is told of each
  // key separately, in the same order.
  EXPECT_EQ(store.changes, std::vector<std::string>{
                               "orvi:Speed=9;Connected=0;ClearFreq=000;Background=1;Style=4;"});
  EXPECT_EQ(observed, (std::vector<std::string>{"Speed=9", "Connected=0", "ClearFreq=000",
                                                "Background=1", "Style=4"}));
}

TEST(WriteSettings, AStoreWithoutChangesGetsTheWritesOneByOneInOrder) {
  MemoryStore store;
  SettingsAccess access(store);
  // Both writes go to the same key, so the result depends on the order: "3" remains only if the
  // later write lands last.
  const SettingsAccess::Write writes[] = {{SettingKey::Speed, "9"}, {SettingKey::Speed, "3"}};
  access.WriteSettings(writes);
  EXPECT_EQ(store.Get(kAppName, kSectionName, "Speed"), "3");
}

}  // namespace
}  // namespace orvi
