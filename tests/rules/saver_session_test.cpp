// SPDX-License-Identifier: MIT
#include "rules/saver_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/fake_saver_system.h"

namespace orvi {
namespace {

// The cursor as a display count, and the yields, as the system keeps them.
class FakeDesk final : public SaverDesk {
 public:
  // Starts at 0, so -1 means one hide more than shows, and 1 one show more than hides.
  int cursor = 0;
  int yields = 0;
  void YieldOnce() override { ++yields; }
  // Returns the count after the change, not before it.
  int ShowCursor(bool show) override { return cursor += show ? 1 : -1; }
};

// The integer 1 in four bytes, lowest first, which PasswordOnFrom reads as on.
const RegistryValue kOn = std::vector<std::uint8_t>{1, 0, 0, 0};

struct LoadCase {
  const char* name;
  std::uint32_t platform;
  RegistryValue flag;
  bool checkAvailable;
  bool passwordCase;
  std::vector<char> flags;  // the system's flags at load, in order
};

class SessionLoadTest : public ::testing::TestWithParam<LoadCase> {};

// The system's values are set before Load. The flag calls are compared as a whole list, so an
// extra, absent or swapped call fails.
TEST_P(SessionLoadTest, TakesTheFlagsInOrder) {
  const LoadCase& c = GetParam();
  FakeSaverSystem system;
  system.platformId = c.platform;
  system.usePassword = c.flag;
  FakeDesk desk;
  SaverSession session(system, desk);
  session.Load(c.checkAvailable);
  EXPECT_EQ(session.passwordCase(), c.passwordCase);
  EXPECT_EQ(system.flagCalls, c.flags);
  EXPECT_EQ(session.state(), SaverState::Loaded);
  session.HideCursor();
  EXPECT_EQ(desk.cursor, -1);
  EXPECT_EQ(desk.yields, 1);
}

// The first row meets all three conditions for a password case; each other row changes just one of
// them. 'a' is expected every time, 'R' only in a password case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionLoadTest,
    ::testing::Values(LoadCase{"Family9x", 1, kOn, true, true, {'a', 'R'}},
                      LoadCase{"NtFamily", kPlatformNt, kOn, true, false, {'a'}},
                      LoadCase{"NoCheckOnTheSystem", 1, kOn, false, false, {'a'}},
                      LoadCase{"PasswordOff", 1, std::nullopt, true, false, {'a'}}),
    [](const auto& info) { return std::string(info.param.name); });

class SessionTest : public ::testing::Test {
 protected:
  // The members, session included, are built before this body runs, so these values count only
  // because the session reads them later, from Load on.
  SessionTest() {
    system.platformId = 1;
    system.usePassword = kOn;
  }
  // Returns void because ASSERT_TRUE leaves the function it stands in with a plain return.
  void LoadAndHide() {
    session.Load();
    session.HideCursor();
    ASSERT_TRUE(session.StartEngine());
  }

  FakeSaverSystem system;
  FakeDesk desk;
  // Declared last so that it is destroyed first: a session that was not unloaded still calls the
  // system and the desk from its destructor.
  SaverSession session{system, desk};
};

TEST_F(SessionTest, TheFourthMoveAsksForTheClose) {
  LoadAndHide();
  EXPECT_FALSE(session.CountMove());
  EXPECT_FALSE(session.CountMove());
  EXPECT_FALSE(session.CountMove());
  EXPECT_TRUE(session.CountMove());
  EXPECT_FALSE(session.StartEngine());  // one engine per window
}

TEST_F(SessionTest, ARefusedPasswordHidesTheCursorAndCountsAnew) {
  LoadAndHide();
  // Leaves the count at 3, one move short of the close, so a count that survived the refusal would
  // show.
  for (int i = 0; i < 3; ++i) session.CountMove();
  // Used up in order: the first query gets 0x10000, whose low half is 0, and is refused; the
  // second gets 1 and is accepted.
  system.passwordAnswers = {0x10000, 1};  // only the low 16 bits count
  int cursorDuringCheck = 0;
  // Runs inside the verify call. The nested QueryUnload must return false without a second dialog,
  // which is why verifyCalls is still 1 afterwards.
  system.duringVerify = [&] {
    cursorDuringCheck = desk.cursor;
    // Input while the dialog is up is the dialog's.
    EXPECT_FALSE(session.CountMove());
    EXPECT_FALSE(session.QueryUnload(7));
  };
  EXPECT_FALSE(session.QueryUnload(7));
  // The count was -1 before the check, so it takes two shows to reach 1, and two hides to return
  // to -1 after the refusal.
  EXPECT_EQ(cursorDuringCheck, 1);
  EXPECT_EQ(desk.cursor, -1);
  EXPECT_EQ(session.moveCount(), 0);
  EXPECT_EQ(system.verifyCalls, 1);
  EXPECT_EQ(session.state(), SaverState::Drawing);

  // Compared as a difference, since hiding the cursor has already yielded once.
  const int yields = desk.yields;
  EXPECT_TRUE(session.QueryUnload(7));
  EXPECT_EQ(desk.yields, yields + 1);
  EXPECT_EQ(system.verifyCalls, 2);
}

TEST_F(SessionTest, UnloadGivesEverythingBackOnce) {
  LoadAndHide();
  // Drops the calls made by Load, so that the list below holds only what Unload does.
  system.flagCalls.clear();
  EXPECT_TRUE(session.Unload());
  EXPECT_EQ(system.flagCalls, (std::vector<char>{'A', 'r'}));
  EXPECT_EQ(desk.cursor, 1);
  EXPECT_EQ(session.state(), SaverState::Finished);
  // A second unload reports false and touches no flag again; the list stays at two entries.
  EXPECT_FALSE(session.Unload());
  EXPECT_EQ(system.flagCalls.size(), 2u);
}

// The inner block destroys the session without an Unload, and the checks after it see what the
// destructor did: the same flag calls and cursor count as a regular unload.
TEST(SaverSession, ATeardownWithoutUnloadGivesTheFlagsAndCursorBack) {
  FakeSaverSystem system;
  system.usePassword = kOn;
  FakeDesk desk;
  {
    SaverSession session(system, desk);
    session.Load();
    session.HideCursor();
    system.flagCalls.clear();
  }
  EXPECT_EQ(system.flagCalls, (std::vector<char>{'A', 'r'}));
  EXPECT_EQ(desk.cursor, 1);
}

}  // namespace
}  // namespace orvi
