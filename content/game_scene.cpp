/*
 * Assembles a level: it creates the camera, backdrop, manager, controller, portals and HUD, then
 * wires them together once the pointers exist. The saved level number is read here only to centre
 * the backdrop under the row of towers. Board content and level data are lent by address, so both
 * must outlive the scene's objects; the registered builder shares ownership of them for that
 * reason.
 */
#include "content/game_scene.h"

#include <algorithm>

#include "board/board_metrics.h"
#include "board/level_controller.h"
#include "characters/camera_shake.h"
#include "characters/game_manager.h"
#include "characters/view_port_handler.h"
#include "content/hud_content.h"
#include "core/game_data.h"
#include "core/number_counter.h"
#include "platform/engine/camera.h"

namespace Content {
namespace {

using Item::BoardMetrics::kTowerBaseY;

// How many towers the level saved in `world` builds, for placing the backdrop under the whole row.
int TowerCount(Engine::World& world, const Data::LevelFile& levels) {
  int n = Data::GameData::Of(world).Level();
  // The saved level counts from 1. A number outside the file falls back to two towers, which also
  // keeps the at() below in range.
  if (n < 1 || n > static_cast<int>(levels.size())) return 2;
  const Data::LevelInfo& info = levels.at(static_cast<size_t>(n - 1));
  int maxTower = 0;
  for (const auto& e : info.enemies) maxTower = std::max(maxTower, e.Tower);
  for (const auto& i : info.item) maxTower = std::max(maxTower, i.Tower);
  // Tower indexes count from 0 and a boss takes one more tower: a highest index of 2 with a boss
  // gives 2 + 1 + 1 = 4.
  return maxTower + 1 + (info.boss.empty() ? 0 : 1);
}

}  // namespace

void BuildGameScene(Engine::World& world, const BoardContent& board, const Data::LevelFile& levels) {
  Engine::Object* cameraObject = world.CreateObject("Main Camera");
  cameraObject->transform().setLocalPosition(kCameraStart);
  auto* camera = cameraObject->AddComponent<Engine::Camera>();
  camera->background = Engine::Color::Hex(0x9ED8F0);
  auto* viewPort = cameraObject->AddComponent<Character::ViewPortHandler>();
  viewPort->sceneWidth = kSceneWidth;
  auto* shake = cameraObject->AddComponent<Character::CameraShake>();

  const int towers = TowerCount(world, levels);
  // Midpoint of the first and last tower: four towers put it 1.5 spacings right of the first.
  const float rowCentreX =
      Item::BoardMetrics::kTowerSpacing * static_cast<float>(towers - 1) * 0.5f + Item::BoardMetrics::kFirstTowerX;
  world.Instantiate(*board.backdrop, nullptr, BackdropPosition(rowCentreX, kTowerBaseY));

  auto* manager = world.CreateObject("GameManager")->AddComponent<Character::GameManager>();
  auto* controller = world.CreateObject("LevelController")->AddComponent<Item::LevelController>();

  // The entry portal stands at the left edge where the hero walks in; the exit portal waits
  // at the right edge of the view and travels with the camera.
  auto* entry = world.Instantiate(board.entryTeleport, nullptr, {-5.0f, kTowerBaseY + 0.05f, 0});
  // The two kCameraStart terms cancel in y, so the position passed is x 4.2, y kTowerBaseY + 0.05,
  // z -10.
  auto* exit = world.Instantiate(board.exitTeleport, cameraObject,
                                 Engine::Vec3(4.2f, kTowerBaseY + 0.05f - kCameraStart.y, 0) + kCameraStart);

  Engine::Object* hudRoot = world.CreateObject("HUD");
  Hud hud = BuildHud(*hudRoot, HudLinks{manager, cameraObject});

  viewPort->manager = manager;
  manager->lvController = controller;
  manager->numberCounter = hud.numberCounter;
  manager->cam = viewPort;
  manager->camShake = shake;
  manager->xalData = &board.xalData;
  manager->fromTeleport = entry;
  manager->toTeleport = exit;

  controller->levelData = &levels;
  controller->towerPrefab = board.tower;
  controller->itemPrefabs = &board.xalData.itemPrefab;
  controller->weaponPrefabs = &board.xalData.weaponPrefab;
}

void RegisterGameScene(Engine::World& world, std::shared_ptr<const BoardContent> board,
                       std::shared_ptr<const Data::LevelFile> levels) {
  // The shared pointers are captured by value, the world by reference, so the world must outlive
  // this registration.
  world.scenes().Register(kGameScene,
                          [&world, board, levels](Engine::Scene&) { BuildGameScene(world, *board, *levels); });
}

}  // namespace Content
