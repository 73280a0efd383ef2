#include "core/number_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_utils.h"
#include "support/screens_fixture.h"

namespace {

// Every text a label shows, with the frame it first showed it in.
struct Write {
  std::string text;
  long frame;
};

class NumberCounterTest : public ScreensFixture {
 protected:
  NumberCounterTest() {
    counter = world.CreateObject("NumberCounter")->AddComponent<Core::NumberCounter>();
    first = MakeLabel("First");
    second = MakeLabel("Second");
  }

  Engine::WorldLabel* MakeLabel(const std::string& name) {
    Engine::WorldLabel* label = world.CreateObject(name)->AddComponent<Engine::WorldLabel>();
    label->text = "start";
    return label;
  }

  // Runs frames, noting each new text of `label`, until it has not changed for a second.
  std::vector<Write> Record(Engine::WorldLabel* label, std::vector<Write> writes = {}) {
    std::string last = writes.empty() ? label->text : writes.back().text;
    int quiet = 0;
    while (quiet < 60) {
      runner.Step();
      if (label->text != last) {
        last = label->text;
        writes.push_back({last, world.time().frameCount});
        quiet = 0;
      } else {
        ++quiet;
      }
    }
    return writes;
  }

  // Starts a count from `from` to `to` on `first` and records it (the first write happens
  // inside SetUp itself, in the frame already run).
  std::vector<Write> Count(int from, int to) {
    counter->SetUp(first, from);
    Record(first);
    first->text = "start";
    counter->SetUp(first, to);
    std::vector<Write> writes;
    if (first->text != "start") writes.push_back({first->text, world.time().frameCount});
    return Record(first, writes);
  }

  static std::vector<std::string> Texts(const std::vector<Write>& writes) {
    std::vector<std::string> out;
    for (const Write& w : writes) out.push_back(w.text);
    return out;
  }

  Core::NumberCounter* counter = nullptr;
  Engine::WorldLabel* first = nullptr;
  Engine::WorldLabel* second = nullptr;
};

TEST_F(NumberCounterTest, ZeroToTenWritesEachNumberOneThirtiethOfASecondApart) {
  std::vector<Write> writes = Count(0, 10);
  EXPECT_EQ(Texts(writes), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  // At 60 frames a second a 1/30 s wait is two frames.
  for (size_t i = 1; i < writes.size(); ++i) EXPECT_EQ(writes[i].frame - writes[i - 1].frame, 2) << "write " << i;
  EXPECT_EQ(counter->Value(), 10);
}

TEST_F(NumberCounterTest, SameValueWritesNothing) {
  EXPECT_TRUE(Count(10, 10).empty());
  EXPECT_EQ(first->text, "start");
}

struct CountCase {
  int from;
  int to;
  int step;    // the difference between successive writes, but the last
  int writes;  // how many texts are written
  std::string last;
};

class NumberCounterStepTest : public NumberCounterTest, public testing::WithParamInterface<CountCase> {};

TEST_P(NumberCounterStepTest, StepsAreTheChangeOverThirtyRoundedAwayFromTheStartAndTheLastLandsOnTheTarget) {
  const CountCase& c = GetParam();
  std::vector<Write> writes = Count(c.from, c.to);
  ASSERT_EQ(static_cast<int>(writes.size()), c.writes);
  EXPECT_EQ(writes.back().text, c.last);
  for (int i = 0; i + 1 < c.writes; ++i)
    EXPECT_EQ(writes[i].text, Core::GameUtils::ToKMB(c.from + c.step * (i + 1))) << "write " << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, NumberCounterStepTest,
                         testing::Values(CountCase{0, 95, 4, 24, "95"},     // ceil(95 / 30)
                                         CountCase{0, -95, -4, 24, "-95"},  // floor(-95 / 30)
                                         CountCase{100, 40, -2, 30, "40"}, CountCase{5, 6, 1, 1, "6"},
                                         CountCase{0, 30000, 1000, 30, "30K"}));

TEST_F(NumberCounterTest, ANewLabelStopsTheOldCountAndStartsFromTheLastTarget) {
  counter->SetUp(first, 0);
  Record(first);
  counter->SetUp(first, 300);
  runner.RunFrames(6);  // three more writes after the first: 10, 20, 30, 40
  ASSERT_EQ(first->text, "40");
  second->text = "77";
  counter->SetUp(second, 270);
  std::vector<Write> writes = Record(second, {{second->text, world.time().frameCount}});
  EXPECT_EQ(first->text, "40");
  // From 300, the previous target, not from the 77 the label showed: steps of -1.
  EXPECT_EQ(writes[0].text, "299");
  EXPECT_EQ(writes[1].text, "298");
  EXPECT_EQ(writes.back().text, "270");
  EXPECT_EQ(counter->Value(), 270);
}

TEST_F(NumberCounterTest, WritingValueCountsTheCurrentLabel) {
  counter->SetUp(first, 3);
  Record(first);
  counter->SetValue(5);
  std::vector<Write> writes = Record(first, {{first->text, world.time().frameCount}});
  EXPECT_EQ(Texts(writes), (std::vector<std::string>{"4", "5"}));
  EXPECT_EQ(counter->Value(), 5);
}

TEST_F(NumberCounterTest, ALabelDestroyedMidCountIsLeftAloneAndTheCountGoesOn) {
  counter->SetUp(first, 0);
  Record(first);
  counter->SetUp(first, 60);
  world.Destroy(&first->gameObject());
  runner.RunFrames(60);
  EXPECT_EQ(counter->Value(), 60);
  counter->SetUp(second, 61);
  EXPECT_EQ(second->text, "61");
}

}  // namespace
