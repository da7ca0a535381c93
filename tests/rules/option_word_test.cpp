// SPDX-License-Identifier: MIT
// One way of reading an argument as an option, for the hack's options, the
// options beside a switch and the Wayland host's.
#include "rules/option_word.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace orvi {
namespace {

struct WordCase {
  std::string_view arg;
  std::string_view name;
  std::optional<std::string_view> value;
};

TEST(OptionWord, OneOrTwoDashesAndAValueAfterTheFirstEqualsSign) {
  const WordCase cases[] = {
      {"-speed", "speed", std::nullopt},
      {"--speed", "speed", std::nullopt},
      {"--speed=5", "speed", "5"},
      {"-output=DP-1", "output", "DP-1"},
      {"--output=", "output", ""},
      {"--a=b=c", "a", "b=c"},
      // Only two dashes are taken: a third belongs to the name.
      {"---speed", "-speed", std::nullopt},
      // Not options: no dash, a dash alone, a switch.
      {"speed", "", std::nullopt},
      {"-", "", std::nullopt},
      {"", "", std::nullopt},
      {"/s", "", std::nullopt},
  };
  for (const WordCase& c : cases) {
    const OptionWord word = SplitOption(c.arg);
    EXPECT_EQ(word.name, c.name) << c.arg;
    EXPECT_EQ(word.value, c.value) << c.arg;
  }
}

}  // namespace
}  // namespace orvi
