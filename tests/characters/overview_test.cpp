// The look over a long level ends on its last tower whole: on a boss level, the boss and its
// number are inside the view when the camera stops at the far end, at the window sizes the
// game is played in. Measured from the layout: the boss's drawn shapes and its label's
// rectangle against the camera's view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/simulator.h"
#include "board/base_item.h"
#include "board/level_controller.h"
#include "characters/game_manager.h"
#include "characters/view_port_handler.h"
#include "platform/engine/camera.h"
#include "platform/engine/render.h"
#include "platform/engine/skeleton_animation.h"
#include "support/shipped_levels.h"

namespace {

// The rectangle the shapes it is given cover, in world units.
class BoundsCanvas : public Engine::Canvas {
 public:
  void DrawShapes(const std::vector<Engine::Shape>& shapes, const Engine::Affine2& toWorld, Engine::Color) override {
    for (const Engine::Shape& s : shapes) {
      std::vector<Engine::Vec2> corners;
      if (s.points.empty()) {
        const Engine::Vec2 h = s.size * 0.5f;
        corners = {s.center + Engine::Vec2{-h.x, -h.y}, s.center + Engine::Vec2{h.x, h.y},
                   s.center + Engine::Vec2{-h.x, h.y}, s.center + Engine::Vec2{h.x, -h.y}};
      } else {
        const float w = s.kind == Engine::ShapeKind::Capsule ? s.size.x * 0.5f : 0;
        for (Engine::Vec2 p : s.points)
          for (Engine::Vec2 d : {Engine::Vec2{-w, -w}, Engine::Vec2{w, w}}) corners.push_back(p + d);
      }
      for (Engine::Vec2 c : corners) Add(toWorld.Apply(c));
    }
  }
  void DrawText(std::string_view, const Engine::TextStyle&, const Engine::Affine2&) override {}
  void Add(Engine::Vec2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  Engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
};

std::string Show(Engine::Vec2 lo, Engine::Vec2 hi) {
  return "(" + std::to_string(lo.x) + "," + std::to_string(lo.y) + ")-(" + std::to_string(hi.x) + "," +
         std::to_string(hi.y) + ")";
}

class Overview : public TestSupport::ShippedLevelsFixture {
 protected:
  Overview() : ShippedLevelsFixture("spireleap-overview") {}
};

TEST_F(Overview, TheLookOverABossLevelStopsWithTheBossAndItsNumberWhole) {
  App::GameSession& session = *session_;
  App::Simulator& sim = *sim_;
  Engine::World& world = session.world();
  int looked = 0;
  const int count = static_cast<int>(session.levels().level.size());
  for (int n = 1; n <= count; ++n) {
    if (session.levels().level[static_cast<size_t>(n - 1)].boss.empty()) continue;
    for (auto [w, h] : {std::pair{540, 960}, std::pair{400, 1000}}) {
      world.setScreenSize(w, h);
      ASSERT_EQ(sim.Start(n), "ready") << "level " << n;
      auto* manager = Character::GameManager::In(world);
      ASSERT_TRUE(manager && manager->cam && manager->lvController) << "level " << n;
      Item::BaseItem* boss = nullptr;
      for (Item::BaseItem* b : world.FindObjectsOfType<Item::BaseItem>())
        if (b->kind == Data::ItemKind::Boss) boss = b;
      ASSERT_TRUE(boss && boss->anim && boss->statText) << "level " << n;
      const int towers = static_cast<int>(manager->lvController->towerList.size());
      if (towers <= 2) continue;  // the whole level is in view from the start
      Character::ViewPortHandler& view = *manager->cam;
      view.OverView(towers);
      sim.Wait(1.8);  // there, and paused at the far end
      const Engine::Camera& camera = *view.cam;
      const Engine::Vec3 at = camera.transform().position();
      const float halfH = camera.orthographicSize, halfW = halfH * camera.aspect();
      BoundsCanvas body;
      boss->anim->Draw(body);
      const Engine::Rect label = boss->statText->WorldRect();
      body.Add({label.x, label.y});
      body.Add({label.x + label.w, label.y + label.h});
      const Engine::Vec2 viewLo{at.x - halfW, at.y - halfH}, viewHi{at.x + halfW, at.y + halfH};
      EXPECT_TRUE(body.lo.x >= viewLo.x && body.hi.x <= viewHi.x && body.lo.y >= viewLo.y && body.hi.y <= viewHi.y)
          << "level " << n << " at " << w << "x" << h << ": the boss " << Show(body.lo, body.hi) << " in the view "
          << Show(viewLo, viewHi);
      ++looked;
      sim.Wait(2);
    }
  }
  world.setScreenSize(1080, 1920);
  EXPECT_GT(looked, 10);
}

}  // namespace
