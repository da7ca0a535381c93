// SPDX-License-Identifier: MIT
// Names that match without regard to case: the stores' application, section and
// key names, window titles and font names, all plain ASCII words.
#pragma once

#include <string>
#include <string_view>

namespace orvi {

// ASCII case folding: only A to Z change.
std::string FoldName(std::string_view name);
bool NamesEqual(std::string_view a, std::string_view b);

}  // namespace orvi
