/*
 * Sizes the orthographic view from the screen's shape and slides the camera's object with tweens.
 * Start finds the camera and frames once; Update frames again only when the screen size differs
 * from the one last framed. OverView reads the size Frame has set to work out where the view's
 * right edge falls, and holds back the hero's drag until its pan is over.
 */
#include "characters/view_port_handler.h"

#include <algorithm>
#include <vector>

#include "board/board_metrics.h"
#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "characters/base_character.h"
#include "characters/game_manager.h"
#include "core/game_data.h"
#include "core/game_events.h"
#include "platform/engine/camera.h"
#include "platform/engine/render.h"
#include "platform/engine/skeleton_animation.h"
#include "platform/engine/tween.h"

namespace Character {

void ViewPortHandler::Start() {
  cam = gameObject().GetComponent<Engine::Camera>();
  Frame();
}

void ViewPortHandler::Update() {
  const Engine::World& w = world();
  if (w.screenWidth() != framedWidth_ || w.screenHeight() != framedHeight_) Frame();
}

void ViewPortHandler::Frame() {
  const Engine::World& w = world();
  // Remembered before the size test, so a screen without area is not tried again until its size
  // changes.
  framedWidth_ = w.screenWidth();
  framedHeight_ = w.screenHeight();
  if (framedWidth_ <= 0 || framedHeight_ <= 0) return;
  const float width = static_cast<float>(framedWidth_), height = static_cast<float>(framedHeight_);
  // With sceneWidth 11 and tmp 0.5, a 1080x1920 screen has shape 1.78 and a half height of about
  // 9.8. At 1920x1080 the shape 0.56 is raised to 1.78, so the half height stays 9.8 and the view
  // grows wider instead.
  const float shape = std::max(height / width, 16.0f / 9.0f);
  unitsPerPixel = sceneWidth * shape / height;
  desiredHalfHeight = tmp * unitsPerPixel * height;
  if (cam) cam->orthographicSize = desiredHalfHeight;
}

void ViewPortHandler::Move(std::function<void()> onDone) {
  Engine::Vec3 to = transform().position() + Engine::Vec3(5, 0, 0);
  Engine::Tween::MoveLocal(gameObject(), to, 0.5f).OnComplete([onDone] {
    // Tested because calling an empty std::function throws.
    if (onDone) onDone();
  });
}

void ViewPortHandler::OverView(int maxTower) {
  Engine::Ref<GameManager> m = manager;
  // Holds its own reference to the manager and tests it when run, as that may be seconds after
  // OverView has returned.
  auto allowDrag = [m] {
    if (!m) return;
    m->openingOver = true;
    if (m->player) m->player->SetDraggable(true);
  };
  // Two towers need no pan: the drag is allowed at once and OnIntroOver is not raised on this
  // path.
  if (maxTower <= 2) {
    allowDrag();
    return;
  }
  Engine::Vec3 start = transform().position();
  // One spacing for each tower beyond the second, so five towers move the view by three.
  Engine::Vec3 away = start + Engine::Vec3((maxTower - 2) * Item::BoardMetrics::kTowerSpacing, 0, 0);
  // The look ends on the last tower whole: a boss wider than its tower, and its number, are
  // brought inside the view's right edge.
  if (cam && m && m->lvController)
    for (const auto& tower : m->lvController->towerList)
      for (const auto& floor : tower ? tower->floorList : std::vector<Engine::Ref<Item::Floor>>{})
        if (const Item::BaseItem* boss = floor ? floor->Boss() : nullptr) {
          constexpr float kMargin = 0.3f;
          float right = boss->anim ? boss->anim->WorldBounds().x + boss->anim->WorldBounds().w : 0;
          if (const Engine::WorldLabel* label = boss->statText.get())
            right = std::max(right, label->WorldRect().x + label->WorldRect().w);
          const float halfWidth = cam->orthographicSize * cam->aspect();
          // The view's right edge lies halfWidth beyond its centre. A boss ending at 20 with a
          // half width of 5.5 needs the centre at 14.8 or more; the max only ever moves the stop
          // further right.
          away.x = std::max(away.x, right + kMargin - halfWidth);
        }
  Engine::Ref<ViewPortHandler> self(this);
  // Waits 1 s, moves out in 0.5 s, waits 1 s and returns in 0.5 s: about 3 s before the hero can
  // be dragged. `self` is tested since the handler may be gone by the time the first move ends.
  Engine::Tween::MoveLocal(gameObject(), away, 0.5f).SetDelay(1.0f).OnComplete([self, start, m, allowDrag] {
    if (!self) return;
    Engine::Tween::MoveLocal(self->gameObject(), start, 0.5f).SetDelay(1.0f).OnComplete([m, allowDrag] {
      // Comes before the event, so its listeners already find openingOver set.
      allowDrag();
      if (m) Core::GameEvents::Of(m->world()).OnIntroOver.Raise();
    });
  });
}

}  // namespace Character
