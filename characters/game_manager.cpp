#include "characters/game_manager.h"

#include "board/level_controller.h"
#include "characters/base_character.h"
#include "characters/view_port_handler.h"
#include "core/game_events.h"

namespace Controller {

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
    if (ref) settle(*ref);
    if (onEnd) onEnd();
  };
}
}  // namespace

void GameManager::OpenPortal(Portal portal, std::function<void()> onOpen) {
  PlayPortal((portal == Portal::From ? fromTeleport : toTeleport).get(), "start",
             [](Engine::SkeletonAnimation& t) { t.state().SetAnimation(0, "idle", true); }, std::move(onOpen));
}

void GameManager::ClosePortal(Portal portal, std::function<void()> onClosed) {
  PlayPortal((portal == Portal::From ? fromTeleport : toTeleport).get(), "close",
             [](Engine::SkeletonAnimation& t) { t.gameObject().SetActive(false); }, std::move(onClosed));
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
