// SPDX-License-Identifier: MIT
// The saver's rules without a window: the password flag, the answer of the
// password dialog, and the saver's life from load to finish.
#include "rules/saver_rules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orvi {
namespace {

// Puts the saver's decision functions through tables of cases, with plain values in place of a
// registry, a dialog or windows. Single calls check how raw flag bytes, a dialog's answer and a
// platform number become a yes or a no. The life cases start from Created and feed a list of
// events through NextSaverState, each result being the state for the next event. The printing
// helpers only make failures readable and decide nothing.
struct RegistryCase {
  RegistryValue value;
  bool on;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// RegistryCase. An empty vector prints "bytes" alone, which keeps it apart from "no value".
void PrintTo(const RegistryCase& c, std::ostream* os) {
  if (!c.value) {
    *os << "no value";
    return;
  }
  *os << "bytes";
  // The cast prints numbers: a uint8_t goes to a stream as a character, so the row with '1' shows
  // 49 and 0 instead of a digit and a NUL.
  for (const std::uint8_t b : *c.value) *os << ' ' << static_cast<int>(b);
}

class PasswordFlagTest : public ::testing::TestWithParam<RegistryCase> {};

TEST_P(PasswordFlagTest, ReadsOnlyTheInteger1AsOn) {
  EXPECT_EQ(PasswordOnFrom(GetParam().value), GetParam().on);
}

// The bytes are read lowest first and may be fewer than four: {1} counts as 1. Five bytes are off
// although the first four spell 1.
INSTANTIATE_TEST_SUITE_P(
    Values, PasswordFlagTest,
    ::testing::Values(RegistryCase{std::vector<std::uint8_t>{1, 0, 0, 0}, true},
                      RegistryCase{std::vector<std::uint8_t>{0, 0, 0, 0}, false},
                      RegistryCase{std::vector<std::uint8_t>{'1', 0}, false},  // reads as 49
                      RegistryCase{std::vector<std::uint8_t>{1}, true},
                      RegistryCase{std::vector<std::uint8_t>{1, 0, 0, 0, 0}, false},  // too long
                      RegistryCase{std::vector<std::uint8_t>{}, false},
                      RegistryCase{std::nullopt, false}));

// -1 has 0xFFFF in its low half and is accepted. 0x10000 is nonzero as a whole, but its low half
// is 0, so it is refused; 0x10001 leaves 1.
TEST(PasswordAccepted, OnlyTheLow16BitsCount) {
  EXPECT_TRUE(PasswordAccepted(1));
  EXPECT_TRUE(PasswordAccepted(-1));
  EXPECT_FALSE(PasswordAccepted(0));
  EXPECT_FALSE(PasswordAccepted(0x10000));
  EXPECT_TRUE(PasswordAccepted(0x10001));
}

TEST(IsPasswordCase, OnlyOutsideTheNtFamilyAndWithThePasswordOn) {
  EXPECT_TRUE(IsPasswordCase(1, true));
  EXPECT_TRUE(IsPasswordCase(0, true));  // the platform could not be read
  EXPECT_FALSE(IsPasswordCase(kPlatformNt, true));
  EXPECT_FALSE(IsPasswordCase(1, false));
}

// There is no default label, so a compiler that checks switches over enums can point out a state
// added later. The "?" is for values outside the enumerators.
const char* NameOf(SaverState s) {
  switch (s) {
    case SaverState::Created:
      return "Created";
    case SaverState::Loaded:
      return "Loaded";
    case SaverState::Checking:
      return "Checking";
    case SaverState::Drawing:
      return "Drawing";
    case SaverState::CheckingDrawing:
      return "CheckingDrawing";
    case SaverState::Finished:
      return "Finished";
  }
  return "?";
}

const char* NameOf(SaverEvent e) {
  switch (e) {
    case SaverEvent::Load:
      return "Load";
    case SaverEvent::EngineStarted:
      return "EngineStarted";
    case SaverEvent::CheckStarted:
      return "CheckStarted";
    case SaverEvent::CheckEnded:
      return "CheckEnded";
    case SaverEvent::Unload:
      return "Unload";
  }
  return "?";
}

struct LifeCase {
  const char* name;
  // Paired by index with the states below, so both lists need the same length.
  std::vector<SaverEvent> events;
  // The state after each event.
  std::vector<SaverState> states;
};

void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.name; }

class SaverLifeTest : public ::testing::TestWithParam<LifeCase> {};

TEST_P(SaverLifeTest, EachEventLeadsToItsState) {
  const LifeCase& c = GetParam();
  // Must stop the test: the loop indexes states by the position in events and would read past the
  // end of a shorter list.
  ASSERT_EQ(c.events.size(), c.states.size());
  SaverState s = SaverState::Created;
  for (std::size_t i = 0; i < c.events.size(); ++i) {
    const SaverState next = NextSaverState(s, c.events[i]);
    // One side is made a std::string so that the text is compared; two const char* would be
    // compared as pointers.
    EXPECT_EQ(NameOf(next), std::string(NameOf(c.states[i])))
        << "after " << NameOf(c.events[i]) << " in " << NameOf(s);
    // Goes on from the state actually reached, not the expected one, so one wrong step can make
    // later steps fail too. The first failure is the one to read.
    s = next;
  }
}

using E = SaverEvent;
using S = SaverState;
// The last argument takes each case's name as its test name, so names must be unique and hold only
// letters, digits and underscores. Checks do not nest: after two CheckStarted events a single
// CheckEnded leads back to Drawing.
INSTANTIATE_TEST_SUITE_P(
    Lives, SaverLifeTest,
    ::testing::Values(
        // The drawing runs between events: an unload ends it at once.
        LifeCase{"DrawsThenCloses",
                 {E::Load, E::EngineStarted, E::Unload},
                 {S::Loaded, S::Drawing, S::Finished}},
        // A second activation never starts a second drawing, nor one after the close.
        LifeCase{"OneEnginePerWindow",
                 {E::Load, E::EngineStarted, E::EngineStarted, E::Unload, E::EngineStarted},
                 {S::Loaded, S::Drawing, S::Drawing, S::Finished, S::Finished}},
        LifeCase{"RefusedPasswordGoesOnDrawing",
                 {E::Load, E::EngineStarted, E::CheckStarted, E::CheckStarted, E::CheckEnded},
                 {S::Loaded, S::Drawing, S::CheckingDrawing, S::CheckingDrawing, S::Drawing}},
        LifeCase{"ClosedBeforeTheEngineStarts",
                 {E::Load, E::Unload, E::EngineStarted, E::Unload},
                 {S::Loaded, S::Finished, S::Finished, S::Finished}},
        // The dialog's own event loop may deliver the activation.
        LifeCase{"EngineStartsWhileTheDialogIsUp",
                 {E::Load, E::CheckStarted, E::EngineStarted, E::CheckEnded},
                 {S::Loaded, S::Checking, S::CheckingDrawing, S::Drawing}},
        LifeCase{"CheckBeforeTheEngineEndsLoaded",
                 {E::Load, E::CheckStarted, E::CheckEnded, E::EngineStarted},
                 {S::Loaded, S::Checking, S::Loaded, S::Drawing}},
        // Ended from outside while the dialog is up.
        LifeCase{
            "UnloadDuringTheCheck",
            {E::Load, E::EngineStarted, E::CheckStarted, E::Unload, E::CheckEnded,
             E::EngineStarted},
            {S::Loaded, S::Drawing, S::CheckingDrawing, S::Finished, S::Finished, S::Finished}},
        LifeCase{"NothingBeforeTheLoad",
                 {E::EngineStarted, E::CheckStarted, E::CheckEnded, E::Load},
                 {S::Created, S::Created, S::Created, S::Loaded}},
        LifeCase{"UnloadedWithoutALoad", {E::Unload, E::Load}, {S::Finished, S::Finished}}),
    [](const ::testing::TestParamInfo<LifeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvi
