// SPDX-License-Identifier: MIT
#include "trace/scripted_random.h"

#include <charconv>

#include "cli/quote.h"
#include "engine/decimal.h"

namespace orvi {

// Turns text that arrives in pieces of any size into a list of draws. Feed cuts it at newlines and
// keeps an unfinished line in line_ until a later piece completes it, and EndLine parses each
// finished line. Finish comes last: it takes in a final line without a newline and moves the draws
// out.
void RandomDrawParser::Feed(std::string_view bytes) {
  total_ += bytes.size();
  if (total_ > kMaxRandomFileBytes) {
    throw std::invalid_argument("the random file is larger than " +
                                std::to_string(kMaxRandomFileBytes >> 20) + " MiB");
  }
  while (!bytes.empty()) {
    const auto nl = bytes.find('\n');
    const std::string_view part = bytes.substr(0, nl);
    // Checked before appending, so line_ stays within the limit even if no newline ever comes.
    if (line_.size() + part.size() > kMaxRandomLineBytes) {
      throw std::invalid_argument("line " + std::to_string(number_ + 1) +
                                  " of the random file is longer than " +
                                  std::to_string(kMaxRandomLineBytes) + " bytes");
    }
    line_.append(part);
    if (nl == std::string_view::npos) return;
    EndLine();
    bytes.remove_prefix(nl + 1);
  }
}

std::vector<double> RandomDrawParser::Finish() {
  if (!line_.empty()) EndLine();
  return std::move(draws_);
}

void RandomDrawParser::EndLine() {
  ++number_;
  const std::string line = std::move(line_);
  // A moved-from string has no specified content, so it is emptied explicitly for the next line.
  line_.clear();
  const std::size_t b = line.find_first_not_of(" \t\r");
  if (b == std::string::npos || line[b] == '#') return;
  const std::size_t e = line.find_last_not_of(" \t\r");
  const std::string_view token(line.data() + b, e - b + 1);
  double r = 0;
  // The range test is negated so that NaN, which fails every comparison, is refused too.
  if (ParseDecimal(token, true, r) != std::errc() || !(r >= 0.0 && r < 1.0)) {
    throw std::invalid_argument("line " + std::to_string(number_) +
                                " of the random file is not a draw 0 <= r < 1: " + Quoted(token));
  }
  draws_.push_back(r);
}

std::vector<double> ParseRandomDraws(const std::string& text) {
  RandomDrawParser parser;
  parser.Feed(text);
  return parser.Finish();
}

}  // namespace orvi
