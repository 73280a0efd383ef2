// Long play with random touches across boot, home, the mine and many levels: nothing crashes
// and the board keeps its invariants after every frame; memory stays flat across reloads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "app/game_session.h"
#include "board/base_item.h"
#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "characters/game_manager.h"
#include "characters/player.h"
#include "core/game_data.h"
#include "mine/panel_mine.h"
#include "platform/engine/camera.h"
#include "platform/backends/headless/headless_runner.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/widget.h"
#include "support/temp_dir.h"
#include "support/succeeds.h"

namespace {

using TestSupport::TempDir;

// Each caller passes its own temporary directory, so a run starts without a save from an earlier
// one. The level path is made by joining adjacent literals, so SPIRELEAP_SOURCE_DIR must be a
// string literal.
App::SessionOptions Options(const TempDir& dir) {
  App::SessionOptions options;
  options.dataDir = dir.File("data");
  options.levelsFile = SPIRELEAP_SOURCE_DIR "/Data/LevelData.json";
  options.offline = true;  // no house ads in the way of the touches
  return options;
}

// What must hold on the board after every frame; empty when all is well.
std::string BoardProblem(Engine::World& world, std::map<const Item::Tower*, size_t>& builtFloors) {
  for (Item::Floor* floor : world.FindObjectsOfType<Item::Floor>(true)) {
    for (auto& ref : floor->objects) {
      Item::BaseItem* item = ref.get();
      if (!item) return "a floor lists a destroyed object";
      if (dynamic_cast<Character::Player*>(item)) return "the hero is in a floor's list";
      // A floor that is itself inactive is exempt; only a floor in play must list nothing but
      // active objects.
      if (floor->gameObject().activeInHierarchy() && !item->gameObject().activeInHierarchy())
        return "a floor lists an object that has left play: " + item->gameObject().name();
    }
  }
  auto* manager = Character::GameManager::In(world);
  // Without a game manager or level controller there are no towers to check, so the board passes
  // once the floor lists above have passed.
  if (!manager || !manager->lvController) return {};
  for (auto& towerRef : manager->lvController->towerList) {
    Item::Tower* tower = towerRef.get();
    if (!tower) return "a destroyed tower is in play";
    // emplace leaves an existing entry alone, so the map keeps the floor count from the first
    // sight of a tower. Seen first with 3 floors and now with 2, a tower counts as re-sorted and
    // its ids must be exactly 0 and 1. While the count is unchanged, gaps such as 0, 2, 5 are
    // allowed.
    auto [it, fresh] = builtFloors.emplace(tower, tower->floorList.size());
    const bool resorted = !fresh && it->second != tower->floorList.size();
    for (size_t i = 0; i < tower->floorList.size(); ++i) {
      const Item::Floor* f = tower->floorList[i].get();
      if (!f) return "a tower lists a destroyed floor";
      if (resorted && f->floorId != static_cast<int>(i))
        return "tower " + std::to_string(tower->towerId) + " floor " + std::to_string(i) + " has floorId " +
               std::to_string(f->floorId) + " after a re-sort";
      // Ids must rise strictly, so duplicates fail too. The floor at i - 1 was found non-null on
      // the previous pass.
      if (i > 0 && f->floorId <= tower->floorList[i - 1]->floorId) return "floorIds out of order";
    }
  }
  return {};
}

TEST(Monkey, RandomTouchesForAHundredThousandFramesKeepTheBoardSound) {
  TempDir dir("spireleap-monkey");
  App::GameSession session(Options(dir));
  std::string error;
  ASSERT_TRUE(Succeeds(session.LoadLevels()));
  session.Boot(true);
  Engine::World& world = session.world();
  Engine::HeadlessRunner runner(world);
  // CI plays the fixed seed; SPIRELEAP_MONKEY_SEED plays another one when hunting for faults.
  const char* seedText = std::getenv("SPIRELEAP_MONKEY_SEED");
  // With the variable unset the seed is 12345; text that does not start with a number parses as 0.
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 12345u;
  RecordProperty("seed", static_cast<int>(seed));
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> x(0, static_cast<float>(world.screenWidth()));
  std::uniform_real_distribution<float> y(0, static_cast<float>(world.screenHeight()));
  std::uniform_int_distribution<int> chance(0, 99);

  std::map<const Item::Tower*, size_t> builtFloors;
  int sceneHandle = -1, scenesSeen = 0, levelsSeen = 0, mineFrames = 0;
  bool down = false;
  // Now and then the touch is aimed: from the hero to a floor in play, as a player drags.
  int aimedSteps = 0;
  Engine::Vec2 pressed;
  Engine::Vec3 aimFrom, aimTo;
  for (int frame = 0; frame < 100000; ++frame) {
    // The roll is drawn on every frame, even when a drag in progress ignores it. The order of
    // draws decides the whole run, so adding or moving one makes a given seed play differently.
    int roll = chance(rng);
    auto* manager = Character::GameManager::In(world);
    if (aimedSteps > 0 && !Engine::Camera::main(world)) {
      aimedSteps = 0;  // the scene changed under the drag: let go where the finger was
      Engine::ReleaseAtScreen(world, pressed);
      down = false;
    } else if (aimedSteps > 0) {
      --aimedSteps;
      // The weight falls from 11/12 to 0, so the point moves from aimFrom to aimTo. After the
      // press come eleven moves, and the twelfth step releases exactly on the target.
      Engine::Vec3 at = Engine::Lerp(aimTo, aimFrom, aimedSteps / 12.0f);
      if (aimedSteps == 0) {
        Engine::ReleaseAtWorld(world, at);
        down = false;
      } else {
        Engine::MoveToWorld(world, at);
      }
    } else if (!down && roll < 3 && manager && manager->player && manager->player->CanDrag()) {
      std::vector<Item::Floor*> floors;
      for (Item::Floor* f : world.FindObjectsOfType<Item::Floor>()) floors.push_back(f);
      // The index below is drawn up to size() - 1, which would wrap around on an empty list. With
      // no floor, nothing is pressed on this frame.
      if (!floors.empty()) {
        aimFrom = manager->player->transform().position() + Engine::Vec3(0, 0.8f, 0);
        aimTo = floors[std::uniform_int_distribution<size_t>(0, floors.size() - 1)(rng)]->Position();
        Engine::PressAtWorld(world, aimFrom);
        down = true;
        aimedSteps = 12;
      }
    } else if (!down && roll < 5 && chance(rng) < 40) {
      // A tap aimed at a button on screen, so every panel and the mine get played too.
      std::vector<Engine::Rect> buttons;
      // Reached on a roll of 3 or 4, or a lower one when no hero can be dragged, and then only 40
      // times in 100. Otherwise the chain falls through to the random press.
      for (Engine::Button* b : world.FindObjectsOfType<Engine::Button>())
        if (auto* w = b->gameObject().GetComponent<Engine::Widget>(); w && b->interactable)
          if (Engine::Rect r = w->ScreenRect(); r.w > 0 && r.h > 0) buttons.push_back(r);
      if (!buttons.empty()) {
        Engine::Rect r = buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(rng)];
        pressed = {r.x + r.w / 2, r.y + r.h / 2};
        Engine::PressAtScreen(world, pressed);
        down = true;
      }
    } else if (!down && roll < 7) {
      // Braced values are evaluated left to right, so x is always drawn before y and a seed gives
      // the same point with any compiler.
      pressed = {x(rng), y(rng)};
      Engine::PressAtScreen(world, pressed);
      down = true;
    } else if (down && roll < 20) {  // a tap: released where it was pressed
      // With the finger down and no aimed drag, rolls 0 to 19 release in place, 20 to 39 move, 40
      // to 45 release elsewhere, and the other 54 in 100 keep holding.
      Engine::ReleaseAtScreen(world, pressed);
      down = false;
    } else if (down && roll < 40) {  // a random drag of a random press
      Engine::MoveToScreen(world, {x(rng), y(rng)});
    } else if (down && roll < 46) {
      Engine::ReleaseAtScreen(world, {x(rng), y(rng)});
      down = false;
    }
    // The touch is queued before the step and the board is checked after it, so a problem is
    // reported on the frame where it first shows.
    runner.Step();
    // Handles are compared, not names, because going from one level to the next loads another
    // scene that is also called "Game".
    if (Engine::Scene* scene = world.scenes().activeScene(); scene && scene->handle() != sceneHandle) {
      sceneHandle = scene->handle();
      // The keys are addresses of towers from the scene that has gone; a new tower could reuse one
      // and inherit a wrong floor count.
      builtFloors.clear();
      ++scenesSeen;
      if (scene->name() == "Game") ++levelsSeen;
    }
    for (Mines::PanelMine* mine : world.FindObjectsOfType<Mines::PanelMine>())
      if (mine->gameObject().activeInHierarchy()) ++mineFrames;
    std::string problem = BoardProblem(world, builtFloors);
    ASSERT_TRUE(problem.empty()) << "seed " << seed << ", frame " << frame << ": " << problem;
  }
  RecordProperty("scenes", scenesSeen);
  RecordProperty("levels", levelsSeen);
  RecordProperty("mine_frames", mineFrames);
  // These minimums prove that the touches got around; a run stuck on one screen would keep the
  // board sound without testing much.
  EXPECT_GT(scenesSeen, 20);
  EXPECT_GT(levelsSeen, 10);
  EXPECT_GT(mineFrames, 600) << "the touches should spend a while in the mine too";
}

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  // statm counts in pages, and its second field is the resident part. With 4096-byte pages, 2560
  // pages give 10240 KB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(Monkey, MemoryStaysFlatAcrossAThousandSceneReloads) {
#if defined(SPIRELEAP_SANITIZED)
  GTEST_SKIP() << "AddressSanitizer holds freed memory in its quarantine; leaks are LeakSanitizer's to find there";
#endif
  TempDir dir("spireleap-monkey");
  App::GameSession session(Options(dir));
  std::string error;
  ASSERT_TRUE(Succeeds(session.LoadLevels()));
  session.Boot(false);
  Engine::World& world = session.world();
  Engine::HeadlessRunner runner(world);
  // Set before the warm-up, so the warm-up and the measured reloads begin from the same saved
  // level.
  Data::GameData::Of(world).SetLevel(20);
  auto reload = [&] {
    world.scenes().LoadScene("Game");
    runner.RunFrames(3);
  };
  for (int i = 0; i < 50; ++i) reload();  // warm-up: caches, pools, first allocations
  const long before = ResidentKilobytes();
  for (int i = 0; i < 1000; ++i) reload();
  const long grown = ResidentKilobytes() - before;
  // The limit is 8 MB in all, or about 8 KB for each reload, so even a small leak repeated on
  // every load adds up past it.
  EXPECT_LT(grown, 8 * 1024) << "resident memory grew by " << grown << " KB over 1,000 reloads";
}

}  // namespace
