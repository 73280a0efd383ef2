/*
 * Checks the rule helpers for effect texts and for the power reward, each against a small table of
 * inputs and results.
 */
#include "core/rules.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(RulesTest, AnArrowTakesWhatAPlusWouldGive) {
  struct Case {
    const char* archer;
    const char* arrow;
  };
  // Each plus becomes a minus wherever it stands, so "++1" gives "--1"; minus, times and divide
  // signs stay as they are.
  const Case cases[] = {
      {"+4", "-4"}, {"+-3", "--3"}, {"-2", "-2"}, {"\u00D72", "\u00D72"}, {"\u00F73", "\u00F73"}, {"++1", "--1"}};
  for (const Case& c : cases) EXPECT_EQ(Rules::ArrowText(c.archer), c.arrow) << c.archer;
}

TEST(RulesTest, ThePowerRewardDoublesAndWraps) {
  struct Case {
    int power, doubled;
  };
  // 1 << 30 doubles to 2^31, one past INT_MAX, and wraps to INT_MIN; INT_MIN doubles to -2^32,
  // whose low 32 bits are zero.
  const Case cases[] = {{6, 12}, {-1, -2}, {0, 0}, {1 << 30, INT_MIN}, {INT_MAX, -2}, {INT_MIN, 0}};
  for (const Case& c : cases) EXPECT_EQ(Rules::Doubled(c.power), c.doubled) << c.power;
}

TEST(RulesTest, ATextThatLowersAPowerIsHarmful) {
  struct Case {
    const char* text;
    bool lowers;
  };
  const Case cases[] = {{"-8", true},           {"+3", false},          {"+0", false},
                        {"\u00F72", true},      {"\u00F71", false},     {"\u00D70", true},
                        {"\u00D72", false},     {"\u00D71", false},     {"+-3", true}};
  for (const Case& c : cases) EXPECT_EQ(Rules::Lowers(c.text), c.lowers) << c.text;
}

}  // namespace
