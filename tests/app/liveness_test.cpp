// Random levels of every kind, played with random drops anywhere on the board and in the sky,
// in the real headless game: every drop settles (won, lost, or the hero draggable again), a
// level ends once with one panel, the saved level moves on only after a win, and the hero's
// power is what the rules model says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "board/floor.h"
#include "board/tower.h"
#include "characters/game_manager.h"
#include "characters/player.h"
#include "core/game_data.h"
#include "core/level_model.h"
#include "screens/ui.h"
#include "support/level_fixture.h"
#include "support/succeeds.h"

namespace {

using LevelTest::LevelSpec;
using LevelTest::Placement;

constexpr int kPlayedLevel = 3;

unsigned FromEnv(const char* name, unsigned fallback) {
  const char* text = std::getenv(name);
  return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

class Dice {
 public:
  explicit Dice(unsigned seed) : rng_(seed) {}
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }
  float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

  // Every operator the rules know, a Latin x now and then, small and large numbers, zero
  // and signs inside the number.
  std::string Text() {
    const int op = Pick(0, 19);
    if (op < 9) return "+" + std::to_string(Pick(0, 60));
    if (op < 13) return "-" + std::to_string(Pick(0, 30));
    if (op < 16) return "\u00D7" + std::to_string(Pick(-1, 4));
    if (op < 18) return "\u00F7" + std::to_string(Pick(0, 3));
    if (op < 19) return "x" + std::to_string(Pick(0, 3));
    return "+-" + std::to_string(Pick(1, 9));
  }

 private:
  std::mt19937 rng_;
};

// A level the game can build: one to four towers of one to four floors, each floor one to
// four objects, every tower holding an enemy or an item; now and then a boss of any kind, or
// a floor of chests only.
LevelSpec RandomLevel(Dice& dice) {
  LevelSpec spec;
  spec.player = dice.Chance(5) ? "+0" : "+" + std::to_string(dice.Pick(1, 60));
  const int towers = dice.Pick(1, 4);
  for (int t = 1; t <= towers; ++t) {
    const int floors = dice.Pick(1, 4);
    for (int f = 0; f < floors; ++f) {
      if (dice.Chance(6)) {
        for (int k = 0; k < 3; ++k) spec.items.push_back({5, t, f, "+0"});
        continue;
      }
      const int objects = dice.Pick(1, 4);
      for (int k = 0; k < objects; ++k) {
        const int kind = dice.Pick(0, 9);
        const bool mustHold = f == 0 && k == 0;
        if (kind <= 4 || (mustHold && kind >= 8)) {
          int look = dice.Chance(20) ? dice.Pick(1, 5) : 0;
          spec.enemies.push_back({dice.Chance(30) ? 6 : dice.Pick(0, 9), t, f, dice.Text(), look});
        } else if (kind <= 7) {
          spec.items.push_back({dice.Pick(0, 6), t, f, dice.Text()});
        } else {
          spec.weapons.push_back({dice.Pick(1, 5), t, f, dice.Text()});
        }
      }
    }
  }
  if (dice.Chance(30)) spec.boss.push_back({dice.Pick(0, 8), 0, 0, "+" + std::to_string(dice.Pick(1, 120))});
  return spec;
}

// The level in one line, for the failure messages: E enemies, I items, W weapons, B the boss,
// each as kind@tower:floor text.
std::string Describe(const LevelSpec& spec) {
  std::string out = "hero " + spec.player + ";";
  auto list = [&](const char* tag, const std::vector<Placement>& ps) {
    for (const Placement& p : ps) {
      out += std::string(" ") + tag + std::to_string(p.id) + "@" + std::to_string(p.tower) + ":" +
             std::to_string(p.floor) + " " + p.dame;
      if (p.weapon) out += " look " + std::to_string(p.weapon);
      out += ";";
    }
  };
  list("E", spec.enemies);
  list("I", spec.items);
  list("W", spec.weapons);
  list("B", spec.boss);
  return out;
}

class Liveness : public LevelTest::LevelFixture {
 protected:
  // Every floor still on screen, in play or not.
  std::vector<Item::Floor*> Floors() {
    std::vector<Item::Floor*> out;
    for (Item::Tower* tower : world().FindObjectsOfType<Item::Tower>())
      for (auto& f : tower->floorList)
        if (f && f->gameObject().activeInHierarchy()) out.push_back(f.get());
    return out;
  }
};

TEST_F(Liveness, EveryDropSettlesAndEveryLevelEndsOnce) {
  // CI plays the fixed seed; SPIRELEAP_LIVENESS_SEED and SPIRELEAP_LIVENESS_GAMES hunt further.
  const unsigned seed = FromEnv("SPIRELEAP_LIVENESS_SEED", 20261224u);
  const unsigned games = FromEnv("SPIRELEAP_LIVENESS_GAMES", 50u);
  RecordProperty("seed", static_cast<int>(seed));
  Dice dice(seed);
  int drops = 0, won = 0, lost = 0;
  for (unsigned game = 0; game < games; ++game) {
    LevelSpec spec = RandomLevel(dice);
    const std::string json = LevelTest::ToJson({spec});
    Rules::BoardState model = Rules::StartState(Data::LevelData::FromJson(json).level[0]);
    std::string state = Start(spec, kPlayedLevel);
    ASSERT_EQ(state, Rules::StatusName(model.status)) << "game " << game << "\n" << Describe(spec);
    auto& manager = *Character::GameManager::In(world());
    auto& hero = static_cast<Character::Player&>(*manager.player);

    // What the release lands on, as the hero sees it just before letting go.
    bool overFloor = false;
    Rules::Move landing;
    sim().beforeRelease = [&] {
      Item::Floor* f = hero.newNearestFloor.get();
      overFloor = f && f->tower && hero.TakesDrop(*f);
      if (overFloor) landing = {f->tower->towerId, f->floorId};
    };

    std::string trail;
    for (int step = 0; step < 10 && state == "ready"; ++step) {
      App::Drop drop;
      const int how = dice.Pick(0, 9);
      std::vector<Item::Floor*> floors = Floors();
      if (how < 6 || floors.empty()) {
        std::vector<Rules::Move> moves = Rules::CandidateMoves(model);
        Rules::Move m = moves[dice.Pick(0, static_cast<int>(moves.size()) - 1)];
        App::Drop::Parse(m.ToString(), false, drop);
      } else if (how < 9) {
        Item::Floor* f = floors[dice.Pick(0, static_cast<int>(floors.size()) - 1)];
        App::Drop::Parse(std::to_string(f->tower->towerId) + ":" + std::to_string(f->floorId), false, drop);
      } else {
        App::Drop::Parse(std::to_string(dice.Real(-6, 22)) + "," + std::to_string(dice.Real(-7, 9)), true, drop);
      }
      App::MoveOutcome out;
      std::string error;
      auto dropped = sim().Play(drop);
      ASSERT_TRUE(Succeeds(dropped));
      out = *dropped;
      ++drops;
      trail += " " + drop.text;
      Rules::Outcome expected;
      if (!overFloor) {
        expected = Rules::Miss(model);
      } else {
        ASSERT_NE(model.Floor(landing.towerId, landing.floorId), nullptr)
            << "game " << game << ": landed on " << landing.ToString() << " which the rules have not in play; drops"
            << trail << "\n"
            << Describe(spec);
        expected = Rules::Apply(model, landing.towerId, landing.floorId);
      }
      const std::string where = "game " + std::to_string(game) + ", drops" + trail + "\n" + Describe(spec);
      ASSERT_NE(out.state, "busy") << "the level stopped answering; " << where;
      EXPECT_EQ(out.state, Rules::StatusName(expected.status)) << where;
      EXPECT_EQ(out.power, expected.power) << where;
      ASSERT_FALSE(manager.isWin && manager.isLose) << where;
      EXPECT_EQ(manager.turn.Next(), nullptr) << "left unplayed: " << manager.turn.Pending() << "; " << where;
      state = out.state;
      if (out.state != Rules::StatusName(expected.status) || out.power != expected.power) break;
    }
    sim().beforeRelease = nullptr;
    sim().Finish();
    const std::string where = "game " + std::to_string(game) + ", drops" + trail + "\n" + Describe(spec);
    const std::string panel = sim().Panel();
    EXPECT_FALSE(manager.isWin && manager.isLose) << where;
    EXPECT_EQ(panel, state == "won" ? "win" : state == "lost" ? "lose" : "") << where;
    EXPECT_EQ(Data::GameData::Of(world()).Level(), state == "won" ? kPlayedLevel + 1 : kPlayedLevel) << where;
    int wins = 0, fails = 0;
    for (const std::string& e : Events()) {
      wins += e.rfind("LEVEL_WIN_0", 0) == 0;
      fails += e.rfind("LEVEL_FAIL_", 0) == 0;
    }
    EXPECT_LE(wins + fails, 1) << where;
    EXPECT_EQ(manager.turn.Disagreements(), 0) << "the board played what the rules did not tell; " << where;
    won += state == "won";
    lost += state == "lost";
  }
  RecordProperty("drops", drops);
  RecordProperty("won", won);
  RecordProperty("lost", lost);
  // The draw must reach every ending, or the test would say little.
  EXPECT_GT(won, 0);
  EXPECT_GT(lost, 0);
  EXPECT_GT(drops, static_cast<int>(games));
}

}  // namespace
