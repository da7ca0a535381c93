// SPDX-License-Identifier: MIT
#include "trace/scripted_random.h"

#include <charconv>
#include <sstream>

namespace orvi {

std::vector<double> ParseRandomDraws(const std::string& text) {
  std::vector<double> draws;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos || line[b] == '#') continue;
    std::size_t e = line.find_last_not_of(" \t\r");
    std::string_view token(line.data() + b, e - b + 1);
    double r = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), r);
    if (ec != std::errc() || end != token.data() + token.size() || !(r >= 0.0 && r < 1.0)) {
      throw std::invalid_argument(
          "line " + std::to_string(number) +
          " of the random file is not a draw 0 <= r < 1: " + std::string(token));
    }
    draws.push_back(r);
  }
  return draws;
}

}  // namespace orvi
