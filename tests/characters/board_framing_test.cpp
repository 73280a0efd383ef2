// The board fits the screen: the hero's tower and the tower under attack are whole in the
// camera's view and no sliver of another tower shows; the HUD's buttons stay off both
// towers' rooms and the hero, at the start and after every drop (the towers' floors shift
// as they are taken). Measured from the layout: world rectangles through the camera, and
// the buttons' screen rectangles.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "characters/game_manager.h"
#include "characters/player.h"
#include "content/board_sprites.h"
#include "platform/engine/camera.h"
#include "platform/engine/physics.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/widget.h"
#include "screens/ui.h"
#include "support/level_fixture.h"

namespace {

namespace S = Content::BoardSprites;

bool RectsOverlap(const Engine::Rect& a, const Engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool RectInside(const Engine::Rect& in, const Engine::Rect& out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}
std::string ShowRect(const Engine::Rect& r) {
  return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h) +
         ")";
}

// A floor's room, from its slab to the top of its wall, in world units.
Engine::Rect Room(const Item::Floor& f) {
  Engine::Vec3 p = f.Position();
  return {p.x - S::kFloorWidth / 2, p.y - 0.32f, S::kFloorWidth, S::kWallTop + 0.32f};
}

Engine::Rect ToScreen(const Engine::Camera& cam, const Engine::Rect& world) {
  Engine::Vec3 a = cam.WorldToScreenPoint({world.x, world.y, 0});
  Engine::Vec3 b = cam.WorldToScreenPoint({world.x + world.w, world.y + world.h, 0});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

class Framing : public LevelTest::LevelFixture {
 protected:
  // Every way the board does not fit, one line each; empty when it fits. A screen wider than
  // 9:16 shows more of the row beside the two towers: `besideShows`.
  std::string Misfits(bool besideShows = false) {
    std::string out;
    auto* manager = Character::GameManager::In(world());
    Engine::Camera* cam = Engine::Camera::main(world());
    if (!manager || !cam || !manager->player) return "no board";
    const Engine::Rect view = cam->WorldBounds();
    Item::Tower* target = manager->lvController ? manager->lvController->targetTower.get() : nullptr;
    Item::Tower* own = manager->lvController ? manager->lvController->playerTower.get() : nullptr;
    if (!target || !own) return "no tower under attack or of the hero";
    std::vector<Engine::Rect> play;  // screen rectangles the HUD must keep off
    for (Item::Tower* tower : world().FindObjectsOfType<Item::Tower>())
      for (auto& f : tower->floorList) {
        if (!f || !f->gameObject().activeInHierarchy()) continue;
        const Engine::Rect room = Room(*f);
        const std::string name = "tower " + std::to_string(tower->towerId) + " floor " + std::to_string(f->floorId);
        if (tower == target || tower == own) {
          if (!RectInside(room, view)) out += name + " " + ShowRect(room) + " is not whole in the view " + ShowRect(view) + "\n";
          play.push_back(ToScreen(*cam, room));
        } else if (!besideShows && RectsOverlap(room, view)) {
          out += "a sliver of " + name + " shows\n";
        }
      }
    auto* box = manager->player->GetComponent<Engine::BoxCollider>();
    const Engine::Vec3 hp = manager->player->transform().position();
    if (box)
      play.push_back(ToScreen(*cam, {hp.x + box->offset.x - box->size.x / 2, hp.y + box->offset.y - box->size.y / 2,
                                     box->size.x, box->size.y}));
    Controller::UI* ui = world().FindObjectOfType<Controller::UI>();
    if (!ui) return out + "no HUD\n";
    int buttons = 0;
    for (auto* button : {ui->homeButton.get(), ui->replayButton.get(), ui->powerButton.get(), ui->skipButton.get()}) {
      if (!button || !button->gameObject().activeInHierarchy()) continue;
      ++buttons;
      const Engine::Rect r = button->gameObject().GetComponent<Engine::Widget>()->ScreenRect();
      for (const Engine::Rect& p : play)
        if (RectsOverlap(r, p)) out += button->gameObject().name() + " " + ShowRect(r) + " covers " + ShowRect(p) + "\n";
    }
    if (buttons < 4) out += "only " + std::to_string(buttons) + " HUD buttons shown\n";
    return out;
  }
};

struct ScreenShape {
  const char* name;
  int width, height;
  bool wider = false;  // than 9:16: more of the row shows beside the two towers
};

void PrintTo(const ScreenShape& s, std::ostream* os) { *os << s.name; }

class FramingOnScreens : public Framing, public testing::WithParamInterface<ScreenShape> {};

// Four floors to take and a third tower beside the one under attack, on every upright shape
// the game fills (the camera frames the board again when the screen changes).
TEST_P(FramingOnScreens, TwoTowersWholeAndTheHudOffThemAfterEveryDrop) {
  LevelTest::LevelSpec spec;
  spec.player = "+100";
  for (int f = 0; f < 4; ++f) spec.enemies.push_back({0, 1, f, "+" + std::to_string(f + 1)});
  spec.enemies.push_back({0, 2, 0, "+1"});
  spec.enemies.push_back({0, 2, 1, "+1"});
  ASSERT_EQ(Start(spec), "ready");
  world().setScreenSize(GetParam().width, GetParam().height);
  RunFor(0.1f);
  const bool wider = GetParam().wider;
  EXPECT_EQ(Misfits(wider), "") << "at the start";
  for (int drop = 0; drop < 4; ++drop) {
    App::MoveOutcome out = Drop(1, 0);
    ASSERT_EQ(out.state, "ready") << "drop " << drop;
    EXPECT_EQ(Misfits(wider), "") << "after drop " << drop + 1;
  }
  App::MoveOutcome out = Drop(2, 0);
  ASSERT_EQ(out.state, "ready");
  EXPECT_EQ(Misfits(wider), "") << "on the next tower";
}

INSTANTIATE_TEST_SUITE_P(Upright, FramingOnScreens,
                         testing::Values(ScreenShape{"9x16", 1080, 1920}, ScreenShape{"19x9phone", 1170, 2532},
                                         ScreenShape{"9x21", 900, 2100}, ScreenShape{"3x4tablet", 1536, 2048, true},
                                         ScreenShape{"small", 360, 640}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
