// SPDX-License-Identifier: MIT
// The random source every draw comes from, and the program's own generator.
#pragma once

#include <cstdint>
#include <random>

namespace orvi {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform draw, 0 <= r < 1.
  virtual double Next() = 0;
  // Restarts the sequence; a scripted source ignores it.
  virtual void Seed(std::uint64_t seed) = 0;
};

// 64-bit Mersenne Twister; each draw takes the top 53 bits of one output.
class Mt64Random final : public RandomSource {
 public:
  explicit Mt64Random(std::uint64_t seed = 1) : gen_(seed) {}
  double Next() override { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }
  void Seed(std::uint64_t seed) override { gen_.seed(seed); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace orvi
