#include "characters/game_manager.h"

#include "board/level_controller.h"
#include "characters/base_character.h"
#include "characters/view_port_handler.h"
#include "core/game_events.h"

namespace Controller {

void GameManager::OpenPortal(Portal portal, std::function<void()> onOpen) {
  Engine::SkeletonAnimation* teleport = (portal == Portal::From ? fromTeleport : toTeleport).get();
  if (!teleport) {
    if (onOpen) onOpen();
    return;
  }
  teleport->gameObject().SetActive(true);
  auto entry = teleport->state().SetAnimation(0, "start", false);
  if (!entry) return;
  Engine::Ref<Engine::SkeletonAnimation> ref(teleport);
  entry->onComplete = [ref, onOpen](Engine::TrackEntry&) {
    if (ref) ref->state().SetAnimation(0, "idle", true);
    if (onOpen) onOpen();
  };
}

void GameManager::ClosePortal(Portal portal, std::function<void()> onClosed) {
  Engine::SkeletonAnimation* teleport = (portal == Portal::From ? fromTeleport : toTeleport).get();
  if (!teleport) {
    if (onClosed) onClosed();
    return;
  }
  teleport->gameObject().SetActive(true);
  auto entry = teleport->state().SetAnimation(0, "close", false);
  if (!entry) return;
  Engine::Ref<Engine::SkeletonAnimation> ref(teleport);
  entry->onComplete = [ref, onClosed](Engine::TrackEntry&) {
    if (ref) ref->gameObject().SetActive(false);
    if (onClosed) onClosed();
  };
}

Engine::WaitForCallback GameManager::PortalOpened(Portal portal) {
  return Engine::WaitForCallback(
      [this, portal](Engine::WaitForCallback::Resume resume) { OpenPortal(portal, resume); });
}

Engine::WaitForCallback GameManager::PortalClosed(Portal portal) {
  return Engine::WaitForCallback(
      [this, portal](Engine::WaitForCallback::Resume resume) { ClosePortal(portal, resume); });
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
  Core::GameEvents::Of(world()).OnWon.Raise();
}

void GameManager::MoveCam(std::function<void()> onDone) {
  Engine::Ref<GameManager> self(this);
  cam->Move([self, onDone] {
    if (!self || self->LevelOver()) return;
    if (self->lvController->Boss()) self->lvController->FightBoss();
    if (onDone) onDone();
  });
}

void GameManager::ActiveBox(bool active) {
  for (auto& [floor, box] : boxDic)
    if (box) box->setEnabled(active);
}

}  // namespace Controller
