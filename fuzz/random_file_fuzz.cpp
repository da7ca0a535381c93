// SPDX-License-Identifier: MIT
// orvi-trace's random file, however it arrives: cut into pieces anywhere, it reads
// as it reads whole, every draw is 0 <= r < 1, and an error is one clean line.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "trace/scripted_random.h"

using orvi::fuzz::Check;

namespace {

struct Result {
  std::vector<double> draws;
  std::string error;
};

Result Parse(std::string_view text, std::size_t piece) {
  Result r;
  try {
    orvi::RandomDrawParser parser;
    for (std::size_t at = 0; at < text.size(); at += piece) parser.Feed(text.substr(at, piece));
    r.draws = parser.Finish();
  } catch (const std::invalid_argument& e) {
    r.error = e.what();
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the size of the pieces the rest arrives in.
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Result whole = Parse(text, text.size() + 1);
  const Result pieces = Parse(text, piece);
  Check(whole.error == pieces.error, "the same error in pieces", pieces.error);
  Check(whole.draws == pieces.draws, "the same draws in pieces");
  if (!whole.error.empty()) orvi::fuzz::CheckMessageLine(whole.error, "one clean line");
  for (const double r : whole.draws) Check(r >= 0.0 && r < 1.0, "a draw in range");
  return 0;
}
