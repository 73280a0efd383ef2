// The shipped levels and the rules model, checked against the real headless game scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/simulator.h"
#include "board/level_controller.h"
#include "board/rules_board.h"
#include "characters/game_manager.h"
#include "characters/player.h"
#include "core/level_model.h"
#include "core/level_solver.h"
#include "feedback/sound_manager.h"
#include "support/level_fixture.h"
#include "support/shipped_levels.h"
#include "support/succeeds.h"

namespace {

// Plays through session_, sim_ and PlayMove, which the base fixture supplies; both tests below
// start each level by its number.
class Autoplay : public TestSupport::ShippedLevelsFixture {
 protected:
  Autoplay() : ShippedLevelsFixture("spireleap-autoplay") {}
};

// Every shipped level's solution, played through the game as a player would in one run.
TEST_F(Autoplay, EveryShippedLevelsSolutionWinsInTheRealGame) {
  App::GameSession& session = *session_;
  App::Simulator& sim = *sim_;
  const int count = static_cast<int>(session.levels().level.size());
  // Stops the test here if the file is short, since the loop indexes level[n - 1] up to 199.
  // Levels past 200 are not played.
  ASSERT_GE(count, 200);
  for (int n = 1; n <= 200; ++n) {
    Rules::Solution solution = Rules::Solve(session.levels().level[n - 1]);
    ASSERT_TRUE(solution.winnable) << "level " << n;
    std::string state = sim.Start(n);
    ASSERT_EQ(state, "ready") << "level " << n;
    for (const Rules::Move& m : solution.moves) {
      const std::optional<App::MoveOutcome> out = PlayMove(m, n);
      ASSERT_TRUE(out.has_value());
      state = out->state;
      const Character::GameManager* played = Character::GameManager::In(session.world());
      ASSERT_NE(played, nullptr);
      // Nothing may be left pending in the turn when a drop returns; checking after each drop
      // rather than at the end shows where it first went wrong.
      EXPECT_EQ(played->turn.Next(), nullptr) << "left unplayed: " << played->turn.Pending() << "; level " << n;
    }
    EXPECT_EQ(state, "won") << "level " << n << " with " << Rules::FormatMoves(solution.moves);
    EXPECT_EQ(sim.HeroPower(), solution.finalPower) << "level " << n;
    const Character::GameManager* manager = Character::GameManager::In(session.world());
    ASSERT_NE(manager, nullptr) << "level " << n;
    // Reaching the win with the right power is not enough: this count must be 0 too, so
    // differences that cancel out by the end still fail.
    EXPECT_EQ(manager->turn.Disagreements(), 0) << "level " << n << ": the board played what the rules did not tell";
  }
  // Nothing is heard headless, so although the sounds played, none was ever made.
  Feedback::SoundManager* sound = Feedback::SoundManager::In(session.world());
  ASSERT_NE(sound, nullptr);
  int played = 0;
  for (const auto& entry : sound->soundSources) {
    // Adds 1 for a clip whose state is Loaded. Together with the count below this shows that
    // sounds were played; without it the test for samples would also pass for a game that never
    // touched its clips.
    played += entry.audioClip->loadState() == Engine::AudioDataLoadState::Loaded;
    EXPECT_FALSE(entry.audioClip->hasSamples()) << entry.audioClip->name();
  }
  EXPECT_GT(played, 10);
  EXPECT_EQ(sound->currentClip, sound->gamePlayClip);
  EXPECT_FALSE(sound->homeClip->hasSamples());
  EXPECT_FALSE(sound->gamePlayClip->hasSamples());
}

// A board as the rules see it, each piece written out by what it is rather than by its number,
// so two reads of the same board in other orders read alike.
std::string Describe(const Rules::BoardState& s) {
  std::string out = "power " + std::to_string(s.power) + " weapon " + std::to_string(Data::Index(s.weaponId)) +
                    " hero " + s.HeroPlace().ToString() + " step " + std::to_string(s.step) + " of " +
                    std::to_string(s.maxTower) + (s.towerChanged ? " changed" : "") +
                    (s.rewardLevel ? " reward" : "") + " player " + std::to_string(s.playerTower) + " target " +
                    std::to_string(s.targetTower) + "\n";
  for (const Rules::TowerState& t : s.towers) {
    out += "tower " + std::to_string(t.towerId) + (t.bossTower ? " boss" : "") + "\n";
    for (const Rules::FloorState& f : t.floors) {
      out += "  floor " + std::to_string(f.floorId) + ":";
      // The five lists are written in a fixed order, each in its own brackets and an empty one as
      // "[ ]", so a piece put in the wrong list changes the text.
      for (const auto* list : {&f.baseItems, &f.enemies, &f.bosses, &f.items, &f.weapons}) {
        out += " [";
        // k is only an index into the board's pieces, so the piece itself is written. Kind 0, id
        // 6, look 2 and text "+5" give " 0/6/2+5". The order within a list still counts.
        for (int k : *list) {
          const Rules::Piece& p = s.piece(k);
          out += " " + std::to_string(static_cast<int>(p.kind)) + "/" + std::to_string(p.id) + "/" +
                 std::to_string(Data::Index(p.look)) + p.text;
        }
        out += " ]";
      }
      out += "\n";
    }
  }
  return out;
}

// The board the game reads for the rules at a drop is the board the rules model has come to:
// at the start of every shipped level and after every drop of its solution.
TEST_F(Autoplay, TheBoardReadForTheRulesIsTheModelsBoardThroughEveryShippedLevel) {
  App::GameSession& session = *session_;
  App::Simulator& sim = *sim_;
  auto read = [&] {
    const Character::GameManager* manager = Character::GameManager::In(session.world());
    const auto* hero = manager ? dynamic_cast<const Character::Player*>(manager->player.get()) : nullptr;
    // No described board starts this way, so a missing hero fails the comparison with a readable
    // text.
    if (!hero) return std::string("no hero");
    return Describe(
        Item::ReadBoard(*manager->lvController, *hero, manager->step, manager->towerChanged).state);
  };
  for (int n = 1; n <= 200; ++n) {
    const Data::LevelInfo& info = session.levels().level[n - 1];
    Rules::Solution solution = Rules::Solve(info);
    ASSERT_TRUE(solution.winnable) << "level " << n;
    ASSERT_EQ(sim.Start(n), "ready") << "level " << n;
    // Built once per level and then moved by Rules::Apply alone. It is never refreshed from the
    // game, so a difference cannot be hidden by the next read.
    Rules::BoardState model = Rules::StartState(info);
    ASSERT_EQ(read(), Describe(model)) << "level " << n << " at the start";
    for (const Rules::Move& m : solution.moves) {
      ASSERT_TRUE(PlayMove(m, n).has_value());
      Rules::Apply(model, m.towerId, m.floorId);
      // The drop that ends the level is not compared: only boards on which another drop can follow
      // are.
      if (model.status != Rules::Status::Ready) break;
      ASSERT_EQ(read(), Describe(model)) << "level " << n << " after " << m.ToString();
    }
  }
}

// A random small level: enemies (some archers), items and weapons on towers 1 and 2.
LevelTest::LevelSpec RandomLevel(std::mt19937& rng) {
  // Both bounds are inclusive, and all draws come from the one rng, so with the same standard
  // library the seed decides the whole level. The braced lists below evaluate left to right, which
  // keeps the order of the draws fixed.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  LevelTest::LevelSpec spec;
  spec.player = "+" + std::to_string(pick(5, 30));
  const int towers = pick(1, 2);
  for (int t = 1; t <= towers; ++t) {
    const int floors = pick(1, 3);
    for (int f = 0; f < floors; ++f) {
      int kind = pick(0, 9);
      // Out of ten draws, 0 to 4 give a lone enemy, 5 to 7 an item, 8 a weapon with an enemy and 9
      // an item with an enemy; no floor stays empty.
      if (kind <= 4) {
        spec.enemies.push_back({pick(0, 1) ? 6 : pick(0, 5), t, f, "+" + std::to_string(pick(1, 40))});
      } else if (kind <= 7) {
        const char* ops[] = {"+", "-", "×", "÷"};
        int op = pick(0, 3);
        // × and ÷ take only 2 or 3, + and - take 1 to 20; no operand is 0, so nothing is divided
        // by zero.
        int value = op >= 2 ? pick(2, 3) : pick(1, 20);
        spec.items.push_back({pick(0, 1) ? 0 : 2, t, f, std::string(ops[op]) + std::to_string(value)});
      } else if (kind == 8) {
        spec.weapons.push_back({pick(1, 5), t, f, "+" + std::to_string(pick(1, 10))});
        spec.enemies.push_back({pick(0, 5), t, f, "+" + std::to_string(pick(1, 40))});
      } else {
        spec.items.push_back({3, t, f, "+1"});
        spec.enemies.push_back({pick(0, 5), t, f, "+" + std::to_string(pick(1, 40))});
      }
    }
  }
  return spec;
}

// Plays levels made up by the test instead of the shipped ones, through Start and Drop of the
// level fixture.
class Differential : public LevelTest::LevelFixture {};

// Random drops on random levels through the game and through the rules model: power and
// result agree after every drop.
TEST_F(Differential, TheModelAgreesWithTheGameDropByDrop) {
  // CI plays the fixed seed; SPIRELEAP_DIFFERENTIAL_SEED plays another one when hunting for faults.
  const char* seedText = std::getenv("SPIRELEAP_DIFFERENTIAL_SEED");
  // Text that is no number makes strtoul return 0, so seed 0 is played.
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261223u;
  RecordProperty("seed", static_cast<int>(seed));
  std::mt19937 rng(seed);
  int drops = 0;
  for (int game = 0; game < 40; ++game) {
    LevelTest::LevelSpec spec = RandomLevel(rng);
    std::string json = LevelTest::ToJson({spec, spec});
    Data::LevelData data = Data::LevelData::FromJson(json);
    // The model starts from the parsed text, which holds the spec twice; level[0] is the first
    // copy. The same text goes into the failure messages, so a failing level can be rebuilt from
    // them.
    Rules::BoardState model = Rules::StartState(data.level[0]);
    std::string state = Start(spec, 1);
    ASSERT_EQ(state, "ready") << json;
    for (int step = 0; step < 8 && model.status == Rules::Status::Ready && state == "ready"; ++step) {
      std::vector<Rules::Move> moves = Rules::CandidateMoves(model);
      // Must come before the draw: for an empty list moves.size() - 1 would wrap to the largest
      // size_t.
      if (moves.empty()) break;
      Rules::Move m = moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)];
      Rules::Outcome expected = Rules::Apply(model, m.towerId, m.floorId);
      App::MoveOutcome actual = Drop(m.towerId, m.floorId);
      ++drops;
      const Character::GameManager* played = Character::GameManager::In(world());
      ASSERT_NE(played, nullptr);
      EXPECT_EQ(played->turn.Next(), nullptr) << "left unplayed: " << played->turn.Pending() << "; game " << game;
      EXPECT_EQ(actual.power, expected.power) << "game " << game << " drop " << m.ToString() << "\n" << json;
      EXPECT_EQ(actual.state, Rules::StatusName(expected.status)) << "game " << game << " drop " << m.ToString() << "\n"
                                                                  << json;
      state = actual.state;
      // After the first difference the two boards are no longer the same, so further drops would
      // only repeat the fault; the next game starts afresh.
      if (actual.power != expected.power || actual.state != Rules::StatusName(expected.status)) break;
    }
    const Character::GameManager* manager = Character::GameManager::In(world());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->turn.Disagreements(), 0) << "game " << game << ": the board played what the rules did not tell\n"
                                                << json;
  }
  // Guards against a run that agrees because hardly anything was played: the 40 games must give at
  // least 61 drops.
  EXPECT_GT(drops, 60);
}

}  // namespace
