#include "characters/view_port_handler.h"

#include "board/board_metrics.h"
#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "characters/base_character.h"
#include "characters/game_manager.h"
#include "core/game_data.h"
#include "core/game_events.h"
#include "platform/tween.h"

namespace Controller {

void ViewPortHandler::Start() {
  cam = gameObject().GetComponent<Engine::Camera>();
  const Engine::World& w = world();
  unitsPerPixel = sceneWidth / static_cast<float>(w.screenWidth());
  desiredHalfHeight = tmp * unitsPerPixel * static_cast<float>(w.screenHeight());
  if (cam) cam->orthographicSize = desiredHalfHeight;
}

void ViewPortHandler::Move(std::function<void()> onDone) {
  Engine::Vec3 to = transform().position() + Engine::Vec3(5, 0, 0);
  Engine::Tween::MoveLocal(gameObject(), to, 0.5f).OnComplete([onDone] {
    if (onDone) onDone();
  });
}

void ViewPortHandler::OverView(int maxTower) {
  Engine::Ref<GameManager> m = manager;
  auto allowDrag = [m] {
    if (!m) return;
    m->openingOver = true;
    if (m->player) m->player->SetDraggable(true);
  };
  if (maxTower <= 2) {
    allowDrag();
    return;
  }
  Engine::Vec3 start = transform().position();
  Engine::Vec3 away = start + Engine::Vec3((maxTower - 2) * Item::BoardMetrics::kTowerSpacing, 0, 0);
  Engine::Ref<ViewPortHandler> self(this);
  Engine::Tween::MoveLocal(gameObject(), away, 0.5f).SetDelay(1.0f).OnComplete([self, start, m, allowDrag] {
    if (!self) return;
    Engine::Tween::MoveLocal(self->gameObject(), start, 0.5f).SetDelay(1.0f).OnComplete([m, allowDrag] {
      allowDrag();
      if (m) Core::GameEvents::Of(m->world()).OnIntroOver.Raise();
    });
  });
}

}  // namespace Controller
