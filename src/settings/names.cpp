// SPDX-License-Identifier: MIT
#include "settings/names.h"

namespace orvi {

// Only the bytes A to Z change, whatever the locale; names are equal when their folded copies are.
std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

bool NamesEqual(std::string_view a, std::string_view b) { return FoldName(a) == FoldName(b); }

}  // namespace orvi
