/*
 * Builds the towers of the current level from its data and tracks which of them stay in play.
 * Start runs ExecuteLevel to create and fill the towers, then hands the rules' start state to
 * TakeTowers, which trims the list and picks the hero's tower and the one under attack. HandOver,
 * ActiveTowerBlur and Boss work on those two references and do nothing, or answer false, while the
 * one they need is null. The level data must be set before Start.
 */
#include "board/level_controller.h"

#include <algorithm>
#include <cstdio>

#include "board/board_metrics.h"
#include "board/floor.h"
#include "board/tower.h"
#include "core/game_data.h"
#include "core/game_events.h"
#include "platform/engine/log.h"
#include "services/handle_analytics.h"

namespace Item {
namespace {

std::string LevelText(int level) {
  char buf[16];
  // Pads to four digits, so level 7 reads 0007; 16 characters hold even the longest int.
  std::snprintf(buf, sizeof buf, "%04d", level);
  return buf;
}

}  // namespace

void LevelController::Start() {
  level = Data::GameData::Of(world()).Level();
  if (kHighestLevel < level) {
    Core::GameEvents::Of(world()).OnComingSoon.Raise();
    return;
  }
  ExecuteLevel();
  // The towers the level starts with, as the rules choose them.
  try {
    const Rules::BoardState start = Rules::StartState(levelData->at(static_cast<size_t>(level - 1)));
    std::vector<int> inPlay;
    for (const Rules::TowerState& t : start.towers) inPlay.push_back(t.towerId);
    TakeTowers(inPlay, start.playerTower, start.targetTower);
  } catch (const std::exception& e) {
    // When no start state can be worked out the level still goes on, with its towers as built and
    // none chosen.
    Engine::Log::Error("Level " + std::to_string(level) + " has no tower under attack: " + e.what());
  }
  if (auto* analytics = Services::HandleAnalytics::In(world()))
    analytics->LogEventWithString(Services::HandleAnalytics::LEVEL_PLAY, LevelText(Data::GameData::Of(world()).Level()));
  if (!Data::GameData::Of(world()).GetFirstLevelPlay(level)) {
    // Marked whether or not analytics is present, so a first play that could not be logged is not
    // reported later as one.
    Data::GameData::Of(world()).SetFirstLevelPlay(level);
    if (auto* analytics = Services::HandleAnalytics::In(world()))
      analytics->LogEventWithString(Services::HandleAnalytics::LEVEL_START_GAME, LevelText(level));
  }
}

void LevelController::ExecuteLevel() {
  const int n = level;
  const Data::LevelInfo& info = levelData->at(static_cast<size_t>(n - 1));
  // Levels count from 1 and entries from 0: level 5 is entry 4, so entry n is already the next
  // level. The highest level does not look for one.
  if (n < kHighestLevel) bossNextLevel = !levelData->at(static_cast<size_t>(n)).boss.empty();
  Core::LevelFacts facts;
  facts.boss = !info.boss.empty();
  facts.worker = info.HasItem(Data::ItemId::Worker);
  facts.princess = info.HasItem(Data::ItemId::Princess);
  facts.chest = info.HasItem(Data::ItemId::Chest);
  Core::GameEvents::Of(world()).OnLevelLoaded.Raise(facts);
  if (info.RewardLevel()) rewardLevel = true;

  for (auto& e : info.enemies) maxTower = std::max(maxTower, e.Tower);
  for (auto& i : info.item) maxTower = std::max(maxTower, i.Tower);
  // With 2 as the highest tower number and a boss, this gives 2 + 1 + 1 = 4 towers, the boss in
  // the last. Weapons are not counted, so one in a tower beyond these makes at() throw.
  const int count = maxTower + 1 + (info.boss.empty() ? 0 : 1);
  for (int i = 0; i < count; ++i) {
    Tower* tower = world().Instantiate(towerPrefab, nullptr, {BoardMetrics::TowerX(i), BoardMetrics::kTowerBaseY, 0});
    tower->towerId = i;
    towerList.emplace_back(tower);
  }
  // From here on this is the number of towers, no longer the highest tower number.
  maxTower = count;

  const bool levelBoss = !info.boss.empty();
  towerList.at(0)->ExecutePlayer(info.player.at(0).Dame, levelBoss);
  for (auto& e : info.enemies) towerList.at(e.Tower)->ExecuteEnemy(e.id, e.Floor, e.Dame, e.Weapon);
  if (levelBoss) {
    towerList.back()->bossTower = true;
    towerList.back()->ExecuteBoss(info.boss[0].id, info.boss[0].Dame);
  }
  // The weapon templates start at the sword, so its number is subtracted to make it entry 0.
  for (auto& w : info.weapon)
    towerList.at(w.Tower)->ExecuteWeapon(weaponPrefabs->at(Data::Index(w.id) - Data::Index(Data::WeaponId::Sword)),
                                         w.id, w.Floor, w.Dame);
  for (auto& i : info.item)
    towerList.at(i.Tower)->ExecuteItem(itemPrefabs->at(Data::Index(i.id)), i.id, i.Floor, i.Dame);
  RepositionTower();
}

void LevelController::RepositionTower() {
  for (auto& t : towerList) {
    t->ActiveTopTower();
    t->RepositionFloor();
  }
}

void LevelController::TakeTowers(const std::vector<int>& inPlay, int player, int target) {
  std::erase_if(towerList, [&](const Engine::Ref<Tower>& t) {
    // Matched by id because positions shift once towers are dropped: with 0 and 2 in play, tower 2
    // sits at index 1.
    return !t || std::find(inPlay.begin(), inPlay.end(), t->towerId) == inPlay.end();
  });
  // Cleared first, so an id that is no longer in the list leaves null and not the previous tower.
  playerTower = nullptr;
  targetTower = nullptr;
  for (auto& t : towerList) {
    if (t->towerId == player) playerTower = t.get();
    if (t->towerId == target) targetTower = t.get();
  }
}

void LevelController::HandOver(int floorId) {
  if (!targetTower || !playerTower) return;
  // The hero's tower grows only if the other tower really gave up the floor.
  if (targetTower->RemoveFloor(floorId)) playerTower->AddFloor();
}

void LevelController::ActiveTowerBlur(bool active, const Floor* nearestFloor) {
  if (targetTower) targetTower->ActiveFloorBlur(active, nearestFloor);
}

bool LevelController::Boss() const { return targetTower && targetTower->bossTower; }

}  // namespace Item
