// SPDX-License-Identifier: MIT
// An argument read as an option, the way every option of the program is written.
#pragma once

#include <optional>
#include <string_view>

namespace orvi {

// "-speed", "--speed" and "--speed=5" name the same option; the name is empty
// when the argument is not written as an option at all. The parts point into the
// argument.
struct OptionWord {
  std::string_view name;
  std::optional<std::string_view> value;
};

OptionWord SplitOption(std::string_view arg);

}  // namespace orvi
