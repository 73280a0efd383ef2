/*
 * Checks how the reward bar turns the needle's place into a prize and hands it to the win panel.
 * The fixture builds a small bar by hand, with five zones, a needle, its sweep and a caption. A
 * test places the needle, runs a frame so the bar picks the nearest zone, and then reads prizeID
 * and the caption. The reward is the zone's amount times 100, and HandRewardToPanel fixes it in
 * the panel's coinSpin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/tween_component.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/localized_label.h"
#include "screens/lucky_spin_ui.h"
#include "screens/panel_win.h"
#include "support/screens_fixture.h"

namespace {

// Five zones along x, 150 apart, paying 2, 3, 4, 3, 2.
class LuckySpinTest : public ScreensFixture {
 protected:
  LuckySpinTest() {
    world.BeginConstruction();
    Engine::Object* panel = world.CreateObject("PanelWin");
    win = panel->AddComponent<Controller::PanelWin>();
    panel->SetActive(false);
    Engine::Object* bar = world.CreateObject("Spin");
    spin = bar->AddComponent<Controller::LuckySpinUI>();
    spin->win = win;
    const int amounts[] = {2, 3, 4, 3, 2};
    for (int i = 0; i < 5; ++i) {
      Engine::Object* zone = world.CreateObject("Zone" + std::to_string(i), bar);
      // The zones land at x = -300, -150, 0, 150 and 300, so the borders between them are at -225,
      // -75, 75 and 225.
      zone->transform().setLocalPosition({-300.0f + 150 * i, 0, 0});
      spin->prizePosition.emplace_back(zone);
      spin->prizeAmount.push_back(amounts[i]);
    }
    needle = world.CreateObject("Needle", bar);
    spin->pointer = needle;
    sweep = needle->AddComponent<Engine::PositionTween>();
    // The sweep runs 30 past the outer zones on both sides, at the height PutNeedle uses.
    sweep->from = {-330, 60, 0};
    sweep->to = {330, 60, 0};
    sweep->style = Engine::LoopStyle::PingPong;
    // The sweep starts switched off, otherwise it would move the needle away from where a test
    // puts it.
    sweep->setEnabled(false);
    spin->tween = sweep;
    Engine::Object* caption = world.CreateObject("Caption", bar);
    caption->AddComponent<Engine::Label>();
    label = caption->AddComponent<Engine::LocalizedLabel>();
    label->SetTerm("CLAIM");
    spin->rewardText = label;
    world.EndConstruction();
  }

  void PutNeedle(float x, float z = 0) { needle->transform().setLocalPosition({x, 60, z}); }

  Controller::PanelWin* win = nullptr;
  Controller::LuckySpinUI* spin = nullptr;
  Engine::Object* needle = nullptr;
  Engine::PositionTween* sweep = nullptr;
  Engine::LocalizedLabel* label = nullptr;
};

struct NeedleCase {
  float x;
  int prize;
  std::string coin;
};

class LuckySpinNearestTest : public LuckySpinTest, public testing::WithParamInterface<NeedleCase> {};

// At x = -225 the needle is 75 from both zone 0 and zone 1 and the earlier one wins; at -224 the
// distances are 76 and 74, so zone 1 does. The depth of 40 shows that z plays no part.
TEST_P(LuckySpinNearestTest, TheNearestZoneInThePlaneNamesTheRewardAndATieGoesToTheEarlierOne) {
  PutNeedle(GetParam().x, 40);  // depth never counts
  runner.Step();
  EXPECT_EQ(spin->prizeID, GetParam().prize);
  EXPECT_EQ(spin->NearestPrize(), spin->prizePosition[GetParam().prize].get());
  ASSERT_NE(label->parameterValue("COIN"), nullptr);
  EXPECT_EQ(*label->parameterValue("COIN"), GetParam().coin);
  EXPECT_EQ(label->Text(), "CLAIM +" + GetParam().coin);
}

INSTANTIATE_TEST_SUITE_P(Needle, LuckySpinNearestTest,
                         testing::Values(NeedleCase{-340, 0, "200"}, NeedleCase{-225, 0, "200"},  // tie 0 / 1
                                         NeedleCase{-224, 1, "300"}, NeedleCase{-75, 1, "300"},   // tie 1 / 2
                                         NeedleCase{10, 2, "400"}, NeedleCase{75, 2, "400"},      // tie 2 / 3
                                         NeedleCase{200, 3, "300"}, NeedleCase{290, 4, "200"}));

// The needle is caught mid-sweep, so the test takes the prize the bar chose and does not assume
// one. What matters is that needle and reward stay as they were at the stop.
TEST_F(LuckySpinTest, GetRewardStopsTheNeedleWhereItIsAndFixesTheWinPanelsReward) {
  sweep->setEnabled(true);
  runner.RunFor(0.4);
  spin->HandRewardToPanel();
  const Engine::Vec3 stopped = needle->transform().localPosition();
  const int reward = win->coinSpin;
  EXPECT_EQ(reward, spin->prizeAmount[spin->prizeID] * 100);
  runner.RunFor(1.0);
  EXPECT_EQ(needle->transform().localPosition(), stopped);
  EXPECT_FALSE(sweep->enabled());
  // A second press after a failed video asks again for the same reward.
  spin->HandRewardToPanel();
  EXPECT_EQ(win->coinSpin, reward);
}

TEST_F(LuckySpinTest, MissingMarkersAreSkippedAndTheFirstIsTheFallback) {
  world.Destroy(spin->prizePosition[2].get());
  runner.Step();
  PutNeedle(0);
  runner.Step();
  // With the middle marker gone the remaining ones keep their indexes, so prizeID still matches
  // prizeAmount.
  EXPECT_EQ(spin->prizeID, 1);  // -150 is scanned before 150, both 150 away
  for (int i = 0; i < 5; ++i)
    if (auto* marker = spin->prizePosition[i].get()) world.Destroy(marker);
  runner.Step();
  // With no marker left the index falls back to 0, which is still valid for prizeAmount, while
  // NearestPrize has no object to return.
  EXPECT_EQ(spin->prizeID, 0);
  EXPECT_EQ(spin->NearestPrize(), nullptr);
}

}  // namespace
