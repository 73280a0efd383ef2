#include "characters/game_manager.h"

#include "board/level_controller.h"
#include "characters/base_character.h"
#include "characters/view_port_handler.h"
#include "screens/ui.h"

namespace Controller {

void GameManager::Teleport(bool from, bool done, std::function<void()> onDone) {
  Engine::SkeletonAnimation* teleport = (from ? fromTeleport : toTeleport).get();
  if (!teleport) {
    if (onDone) onDone();
    return;
  }
  teleport->gameObject().SetActive(true);
  Engine::Ref<Engine::SkeletonAnimation> ref(teleport);
  if (!done) {
    auto entry = teleport->state().SetAnimation(0, "start", false);
    if (!entry) return;
    entry->onComplete = [ref, onDone](Engine::TrackEntry&) {
      if (ref) ref->state().SetAnimation(0, "idle", true);
      if (onDone) onDone();
    };
  } else {
    auto entry = teleport->state().SetAnimation(0, "close", false);
    if (!entry) return;
    entry->onComplete = [ref, onDone](Engine::TrackEntry&) {
      if (ref) ref->gameObject().SetActive(false);
      if (onDone) onDone();
    };
  }
}

bool GameManager::IsWin() {
  if (step < lvController->maxTower) return false;
  WinGame();
  return true;
}

void GameManager::WinGame() {
  if (LevelOver()) return;
  isWin = true;
  if (player) player->Win();
  if (UI) UI->Win();
}

void GameManager::MoveCam(std::function<void()> onDone) {
  Engine::Ref<GameManager> self(this);
  cam->Move([self, onDone] {
    if (!self || self->LevelOver()) return;
    if (self->lvController->Boss()) {
      if (self->UI) self->UI->levelBoss = true;
      self->lvController->FightBoss();
    }
    if (onDone) onDone();
  });
}

void GameManager::ActiveBox(bool active) {
  for (auto& [floor, box] : boxDic)
    if (box) box->setEnabled(active);
}

}  // namespace Controller
