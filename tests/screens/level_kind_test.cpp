// What the screens say of the level being played, learned from the board as it loads: the
// header names the level's kind and the HUD knows which rescue the win panel follows up.
#include <gtest/gtest.h>

#include <string>

#include "screens/theme_manager.h"
#include "screens/ui.h"
#include "support/level_fixture.h"

namespace {

using LevelTest::LevelFixture;
using LevelTest::LevelSpec;

struct KindCase {
  const char* name;
  std::vector<LevelTest::Placement> items;
  std::vector<LevelTest::Placement> boss;
  int condition;  // the header's text, by condition number
  bool worker, princess;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class LevelKindTest : public LevelFixture, public testing::WithParamInterface<KindCase> {};

TEST_P(LevelKindTest, TheHeaderAndTheHudLearnWhatTheLevelHolds) {
  const KindCase& c = GetParam();
  LevelSpec spec;
  spec.enemies = {{1, 1, 0, "+1"}};
  spec.items = c.items;
  spec.boss = c.boss;
  ASSERT_EQ(Start(spec), "ready");
  Controller::ThemeManager* theme = Controller::ThemeManager::In(world());
  ASSERT_TRUE(theme->condition);
  ASSERT_LT(c.condition, static_cast<int>(theme->conditions.size()));
  EXPECT_EQ(theme->condition->text, theme->conditions[c.condition]);
  // On its plate, which nothing of the board shows through.
  ASSERT_TRUE(theme->conditionPlate);
  EXPECT_TRUE(theme->conditionPlate->activeInHierarchy());
  EXPECT_EQ(theme->condition->gameObject().parent(), theme->conditionPlate.get());
  Controller::UI* ui = Controller::UI::In(world());
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->levelWorker, c.worker);
  EXPECT_EQ(ui->levelPrincess, c.princess);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LevelKindTest,
    testing::Values(KindCase{"plain", {{0, 1, 0, "+2"}}, {}, 0, false, false},
                    KindCase{"boss", {}, {{6, 0, 0, "+1"}}, 1, false, false},
                    KindCase{"worker", {{3, 1, 0, "+1"}}, {}, 2, true, false},
                    KindCase{"princess", {{4, 1, 0, "+1"}}, {}, 3, false, true},
                    KindCase{"chest over the princess", {{4, 1, 0, "+1"}, {5, 1, 0, "+1"}}, {}, 4, false, true},
                    KindCase{
                        "worker and princess", {{3, 1, 0, "+1"}, {4, 1, 0, "+1"}}, {{6, 0, 0, "+1"}}, 3, true, true}),
    [](const testing::TestParamInfo<KindCase>& param) {
      std::string name = param.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
