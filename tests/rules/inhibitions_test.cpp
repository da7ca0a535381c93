// SPDX-License-Identifier: MIT
// The screen-saver service's inhibitions: each belongs to its caller.
#include "rules/inhibitions.h"

#include <gtest/gtest.h>

#include <set>

namespace orvi {
namespace {

// Checks that a request is taken back only by its cookie together with the caller that made it,
// and that a departing caller's requests end together. Add hands out cookies other than zero,
// Remove tells whether it took something back, and RemoveSender tells how many.
TEST(InhibitionListTest, OnlyTheCallerTakesItsRequestBack) {
  InhibitionList list;
  const std::uint32_t player = list.Add(":1.7");
  const std::uint32_t browser = list.Add(":1.9");
  EXPECT_NE(player, 0u);
  EXPECT_NE(player, browser);
  EXPECT_FALSE(list.Remove(player, ":1.9")) << "another caller's cookie";
  EXPECT_FALSE(list.Remove(12345, ":1.7")) << "a cookie never given";
  // Both refused attempts must have left the list as it was.
  EXPECT_EQ(list.size(), 2u);
  EXPECT_TRUE(list.Remove(player, ":1.7"));
  EXPECT_FALSE(list.Remove(player, ":1.7")) << "taken back twice";
  EXPECT_FALSE(list.empty());
  EXPECT_TRUE(list.Remove(browser, ":1.9"));
  EXPECT_TRUE(list.empty());
}

TEST(InhibitionListTest, ACallerLeavingEndsAllOfItsRequestsOnly) {
  InhibitionList list;
  list.Add(":1.7");
  list.Add(":1.7");
  const std::uint32_t other = list.Add(":1.8");
  EXPECT_TRUE(list.HoldsSender(":1.7"));
  EXPECT_EQ(list.RemoveSender(":1.7"), 2u);
  EXPECT_FALSE(list.HoldsSender(":1.7"));
  EXPECT_EQ(list.RemoveSender(":1.7"), 0u);
  EXPECT_TRUE(list.HoldsSender(":1.8"));
  EXPECT_TRUE(list.Remove(other, ":1.8"));
  EXPECT_TRUE(list.empty());
}

TEST(InhibitionListTest, CookiesStayDistinctWhileHeld) {
  InhibitionList list;
  // Keeps released cookies too, so a number handed out again within the hundred fails the test.
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t c = list.Add(":1.1");
    EXPECT_NE(c, 0u);
    EXPECT_TRUE(seen.insert(c).second) << c;
    // Releasing every third request makes the list shrink between additions; cookies derived from
    // its size would repeat.
    if (i % 3 == 0) list.Remove(c, ":1.1");
  }
}

}  // namespace
}  // namespace orvi
