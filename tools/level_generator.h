// Makes the shipped levels from a seed: each level is drawn from its plan, kept only when
// the solver wins it (with a losing order of drops from level 5 on wherever one can be
// found), and dropped when it repeats the layout of an earlier level. Of the first few
// drawings kept, the one whose share of winning drop orders is nearest the level's place on
// the difficulty curve (and combines enough ideas for its place) is shipped.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/level_data.h"
#include "core/level_solver.h"
#include "tools/level_plan.h"
#include "tools/level_random.h"

namespace Tools {

// The seed of the shipped level file.
inline constexpr std::uint64_t kShippedSeed = 4;
// The most levels one generation makes; every seed makes them all.
inline constexpr int kMostGeneratedLevels = 1000;

struct GeneratedLevel {
  Data::LevelInfo info;
  Rules::Solution solution;
  Rules::Difficulty difficulty;
  int attempts = 0;  // levels drawn before this one was kept
};

// A level could not be made within the attempts allowed.
class GenerationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LevelGenerator {
 public:
  explicit LevelGenerator(std::uint64_t seed) : seed_(seed) {}

  // Levels 1 to `count`, in order; the same seed always gives the same levels.
  std::vector<GeneratedLevel> Generate(int count);

  // One drawing of a level from its plan, not yet checked; none when the numbers ran out
  // of range on the way.
  static std::optional<Data::LevelInfo> Draw(const LevelPlan& plan, LevelRandom& random);
  // The shape of a level without its numbers: two levels with the same shape repeat
  // each other.
  static std::string Shape(const Data::LevelInfo& level);
  // The share of random drop orders that should win on level `number`: it falls level by
  // level, rises for the level after a boss and for a reward level.
  static double TargetShare(int number);

 private:
  // The drawing nearest `targetShare`, among those won more often than `above` if any.
  GeneratedLevel Make(int number, double targetShare, double above);

  std::uint64_t seed_;
  std::vector<std::string> shapes_;
};

}  // namespace Tools
