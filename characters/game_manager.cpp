/*
 * Carries a level from the hero's first placing to its win or skip. The rules decide a drop or
 * boss fight in one go and store their events in `turn`; later floor changes take the matching
 * events from there, so the board plays what was already decided. A cleared tower leads either to
 * the win or to a camera move, which may end in a boss fight. Winning and skipping write level and
 * coins to the saved game, and LevelOver keeps late callbacks from carrying on after the end.
 */
#include "characters/game_manager.h"

#include "board/board_events.h"
#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "characters/enemy.h"
#include "characters/view_port_handler.h"
#include "core/game_data.h"
#include "core/game_events.h"
#include "core/rules.h"
#include "platform/engine/log.h"
#include "services/handle_analytics.h"

namespace Character {

namespace {
// Shows the portal and plays `name` on it; `onEnd` runs when it completes (at once when the
// level has no such portal), after `settle` has left the portal idling or hidden.
void PlayPortal(Engine::SkeletonAnimation* teleport, const char* name, void (*settle)(Engine::SkeletonAnimation&),
                std::function<void()> onEnd) {
  if (!teleport) {
    if (onEnd) onEnd();
    return;
  }
  teleport->gameObject().SetActive(true);
  auto entry = teleport->state().SetAnimation(0, name, false);
  if (!entry) return;
  Engine::Ref<Engine::SkeletonAnimation> ref(teleport);
  entry->onComplete = [ref, settle, onEnd](Engine::TrackEntry&) {
    // The portal may be gone when its animation completes; `onEnd` runs even so, because a routine
    // may be waiting on it.
    if (ref) settle(*ref);
    if (onEnd) onEnd();
  };
}
}  // namespace

void GameManager::Awake() {
  Singleton::Awake();
  // Only the registered instance subscribes, otherwise a second manager would handle the same
  // board events again.
  if (In(world()) != this) return;
  Item::BoardEvents& board = Item::BoardEvents::Of(world());
  board.OnHeroLaid.Add(*this, [this](Item::BaseItem& hero, bool throughPortal) { HeroLaid(hero, throughPortal); });
  board.OnFloorShown.Add(*this, [this](Item::Floor& floor) {
    if (floor.box) boxDic[&floor] = floor.box;
  });
  // The key is a bare pointer, so the entry has to leave the map together with its floor.
  board.OnFloorTakenAway.Add(*this, [this](Item::Floor& floor) { boxDic.erase(&floor); });
  board.OnFloorChanged.Add(*this, [this](Item::Floor& floor) { FloorChanged(floor); });
  Core::GameEvents::Of(world()).OnComingSoon.Add(*this, [this] { KeepAtFirstLevelNotBuilt(); });
}

void GameManager::HeroLaid(Item::BaseItem& laid, bool throughPortal) {
  auto* hero = dynamic_cast<Character::BaseCharacter*>(&laid);
  player = hero;
  Engine::Ref<GameManager> self(this);
  const int towers = lvController ? lvController->maxTower : 0;
  auto overView = [self, towers] {
    if (self && self->cam) self->cam->OverView(towers);
  };
  // Without a portal the camera looks over the level at once; with one, the look is handed on as
  // the end of the hero's walk.
  if (!throughPortal)
    overView();
  else if (hero && hero->floor)
    hero->MoveFromTeleport(hero->floor->playerSpawnPoints->transform().localPosition(), std::move(overView));
}

void GameManager::FloorChanged(Item::Floor& floor) {
  // Once the level has ended nothing more counts: no step, no camera move, no boss fight.
  Item::Tower* tower = floor.tower.get();
  if (LevelOver() || !tower) return;
  // Looks before taking, so an event that names another tower stays in `turn`.
  const Rules::Event* cleared = turn.NextAny(Rules::Event::Kind::TowerCleared);
  if (cleared && cleared->tower == tower->towerId) {
    turn.TakeAny(Rules::Event::Kind::TowerCleared);
    step += 1;
    // A win is checked before the towers move on: the last clearing counts its step but starts no
    // camera move.
    if (turn.TakeIf(Rules::Event::Kind::Won, nullptr)) {
      WinGame();
      return;
    }
    // The controller gets its new towers before the camera moves, because the end of the move asks
    // it whether a boss waits.
    lvController->TakeTowers(cleared->towers, cleared->playerTower, cleared->targetTower);
    towerChanged = true;
    Engine::World* w = &world();
    MoveCam([w] { Core::GameEvents::Of(*w).OnTowerCleared.Raise(); });
    return;
  }
  // Reached only when no clearing matched, so a floor whose emptying clears its tower raises
  // OnTowerCleared after the camera move instead of this event.
  if (floor.EmptyFloor()) Core::GameEvents::Of(world()).OnFloorCleared.Raise();
}

void GameManager::OpenPortal(Portal portal, std::function<void()> onOpen) {
  PlayPortal((portal == Portal::From ? fromTeleport : toTeleport).get(), "start",
             [](Engine::SkeletonAnimation& t) { t.state().SetAnimation(0, "idle", true); }, std::move(onOpen));
}

void GameManager::ClosePortal(Portal portal, std::function<void()> onClosed) {
  PlayPortal((portal == Portal::From ? fromTeleport : toTeleport).get(), "close",
             [](Engine::SkeletonAnimation& t) { t.gameObject().SetActive(false); }, std::move(onClosed));
}

Engine::WaitForCallback GameManager::PortalOpened(Portal portal) {
  // `resume` is passed as the portal's end callback, so on a level without this portal the wait
  // ends at once.
  return Engine::WaitForCallback(
      [this, portal](Engine::WaitForCallback::Resume resume) { OpenPortal(portal, resume); });
}

Engine::WaitForCallback GameManager::PortalClosed(Portal portal) {
  return Engine::WaitForCallback(
      [this, portal](Engine::WaitForCallback::Resume resume) { ClosePortal(portal, resume); });
}

// Both `lvController` and `player` must be set before this is called, as they are dereferenced
// unchecked.
Item::RulesBoard GameManager::ReadBoard() const {
  return Item::ReadBoard(*lvController, *player, step, towerChanged);
}

void GameManager::DecideDrop(const Item::Floor* landing) {
  Item::RulesBoard board = ReadBoard();
  Rules::Outcome outcome;
  try {
    // The rules work on a copy, so the board handed to `turn` is still the one read before the
    // drop.
    Rules::BoardState state = board.state;
    // A floor of a tower no longer in play (still on screen) takes no drop, as empty space.
    const Item::Tower* tower = landing ? landing->tower.get() : nullptr;
    const bool inPlay = tower && state.Floor(tower->towerId, landing->floorId);
    outcome = inPlay ? Rules::Apply(state, tower->towerId, landing->floorId) : Rules::Miss(state);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("The rules could not decide the drop: ") + e.what());
  }
  // Runs after a failure too, with an outcome left as it was default-built.
  turn.Begin(std::move(board), std::move(outcome));
}

void GameManager::DecideBossFight() {
  Item::RulesBoard board = ReadBoard();
  Rules::Outcome outcome;
  try {
    Rules::BoardState state = board.state;
    outcome = Rules::MeetBoss(state);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("The rules could not decide the boss fight: ") + e.what());
  }
  turn.Begin(std::move(board), std::move(outcome));
}

void GameManager::WinGame() {
  if (LevelOver()) return;
  // Set before anything is saved or raised, so a second call during the events below returns at
  // the guard and pays nothing.
  isWin = true;
  Data::GameData& data = Data::GameData::Of(world());
  wonLevel_ = data.Level();
  // With `rewardCount` 2 this pays 2 * 30 = 60 coins now, while the fixed 100 only goes into the
  // pending amount.
  data.SetCoin(data.Coin() + rewardCount * kCoinsPerReward);
  data.SetLevel(wonLevel_ + 1);
  // Credited at the next start if the app closes before the reward is taken.
  data.SetTempCoin(kWinReward);
  if (player) player->Win();
  Core::GameEvents& events = Core::GameEvents::Of(world());
  events.OnWon.Raise();
  Engine::World* w = &world();
  if (lvController && lvController->bossNextLevel && player)
    player->MoveToTeleport([w] { Core::GameEvents::Of(*w).OnWinReady.Raise(); });
  else
    events.OnWinReady.Raise();
}

void GameManager::TakeWinReward(int coins) {
  Data::GameData& data = Data::GameData::Of(world());
  data.SetCoin(data.Coin() + coins);
  // Clearing the pending amount keeps the next start from crediting the same win again.
  data.SetTempCoin(0);
}

bool GameManager::SkipLevel(SkipFrom from) {
  Data::GameData& data = Data::GameData::Of(world());
  const int level = data.Level();
  // One skip pays once, however many rewarded answers come before the next level is up.
  if (skipped_ || isWin || level > Item::LevelController::kHighestLevel) return false;
  skipped_ = true;
  if (Services::HandleAnalytics* analytics = Services::HandleAnalytics::In(world())) {
    const bool hud = from == SkipFrom::Hud;
    analytics->LogEventWithString(Services::HandleAnalytics::VIDEO_REWARD, hud ? "skip_level_in_game" : "skip_level_lose_game");
    analytics->LogEventWithString(hud ? Services::HandleAnalytics::LEVEL_SKIP_IN_GAME : Services::HandleAnalytics::LEVEL_SKIP_LOSE_GAME,
                                  Services::HandleAnalytics::LevelText(level));
  }
  // Uses the level read at the top, the same one the analytics logged; a world without analytics
  // still saves the skip.
  data.SetLevel(level + 1);
  data.SetCoin(data.Coin() + kSkipCoins);
  return true;
}

bool GameManager::DoubleHeroPower() {
  const int level = Data::GameData::Of(world()).Level();
  if (level > Item::LevelController::kHighestLevel) return false;
  if (player) player->ApplyStat(Rules::Doubled(player->stat));
  if (Services::HandleAnalytics* analytics = Services::HandleAnalytics::In(world()))
    analytics->LogEventWithString(Services::HandleAnalytics::VIDEO_REWARD, "power_x2_LEVEL_" + Services::HandleAnalytics::LevelText(level));
  // Without a hero the reward is still logged, but the caller learns that nothing was doubled.
  return player.get() != nullptr;
}

void GameManager::KeepAtFirstLevelNotBuilt() {
  constexpr int kFirstNotBuilt = Item::LevelController::kHighestLevel + 1;
  Data::GameData& data = Data::GameData::Of(world());
  if (data.Level() > kFirstNotBuilt) data.SetLevel(kFirstNotBuilt);
}

void GameManager::MoveCam(std::function<void()> onDone) {
  Engine::Ref<GameManager> self(this);
  cam->Move([self, onDone] {
    // The level can end while the camera travels; then neither the boss fight nor `onDone`
    // follows. Otherwise the fight starts before `onDone` runs.
    if (!self || self->LevelOver()) return;
    if (self->lvController->Boss()) self->FightBoss();
    if (onDone) onDone();
  });
}

void GameManager::FightBoss() {
  Item::LevelController* lv = lvController.get();
  Item::Tower* bossTower = lv ? lv->targetTower.get() : nullptr;
  if (!player || !bossTower || bossTower->floorList.empty()) return;
  Item::Floor* floor0 = bossTower->floorList[0].get();
  auto* boss = floor0 ? dynamic_cast<Character::Enemy*>(floor0->Boss()) : nullptr;
  // A fight with this boss that `turn` already holds is kept; the rules are asked again only when
  // it is missing.
  if (boss && !turn.Next(Rules::Event::Kind::BossFight, boss)) DecideBossFight();
  player->FightBoss(boss);
}

void GameManager::ActiveBox(bool active) {
  // The hero switches the boxes on when picked up and off when dropped or when the drag is
  // cancelled.
  for (auto& [floor, box] : boxDic)
    if (box) box->setEnabled(active);
}

}  // namespace Character
