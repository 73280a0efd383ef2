// The one seedable random generator of a run; every random draw goes through it.
#pragma once

#include <cstdint>
#include <random>

namespace Engine {

class Random {
 public:
  explicit Random(uint64_t seed = 20261223) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
  }
  // Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive) {
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(gen_);
  }
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace Engine
