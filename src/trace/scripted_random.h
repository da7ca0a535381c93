// SPDX-License-Identifier: MIT
// Random draws read from a list, for traces that must replay exact cases.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random.h"

namespace orvi {

struct RandomExhausted : std::runtime_error {
  explicit RandomExhausted(std::size_t used)
      : std::runtime_error("random draws ran out"), draws(used) {}
  std::size_t draws;
};

class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<double> draws) : draws_(std::move(draws)) {}
  double Next() override {
    if (next_ >= draws_.size()) throw RandomExhausted(next_);
    return draws_[next_++];
  }
  void Seed(std::uint64_t) override {}

 private:
  std::vector<double> draws_;
  std::size_t next_ = 0;
};

// Counts the draws that pass through to another source.
class CountingRandom final : public RandomSource {
 public:
  explicit CountingRandom(RandomSource& inner) : inner_(inner) {}
  double Next() override {
    const double r = inner_.Next();
    ++count_;
    return r;
  }
  void Seed(std::uint64_t seed) override { inner_.Seed(seed); }
  std::size_t count() const { return count_; }

 private:
  RandomSource& inner_;
  std::size_t count_ = 0;
};

// Reads a list of draws as it arrives: one decimal number per line, each
// 0 <= r < 1; blank lines and lines starting with '#' are skipped. The list is
// bounded (kMaxRandomFileBytes in all, kMaxRandomLineBytes a line), so that an
// endless source ends with an error instead of all memory. Feed and Finish throw
// std::invalid_argument naming the first bad line.
inline constexpr std::size_t kMaxRandomFileBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxRandomLineBytes = 1024;

class RandomDrawParser {
 public:
  void Feed(std::string_view bytes);
  std::vector<double> Finish();

 private:
  void EndLine();

  std::string line_;
  std::size_t number_ = 0;
  std::size_t total_ = 0;
  std::vector<double> draws_;
};

std::vector<double> ParseRandomDraws(const std::string& text);

}  // namespace orvi
