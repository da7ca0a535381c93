// SPDX-License-Identifier: MIT
#include "rules/option_word.h"

namespace orvi {

// Drops one or two leading dashes and splits at the first "=", so "--a=b=c" gives "a" and "b=c".
OptionWord SplitOption(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return {};
  arg.remove_prefix(arg[1] == '-' ? 2 : 1);
  const auto eq = arg.find('=');
  if (eq == std::string_view::npos) return {arg, std::nullopt};
  return {arg.substr(0, eq), arg.substr(eq + 1)};
}

}  // namespace orvi
