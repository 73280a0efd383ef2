#include "app/simulator.h"

#include <cstdio>

#include "app/usage.h"
#include "board/floor.h"
#include "board/level_controller.h"
#include "board/tower.h"
#include "characters/game_manager.h"
#include "characters/player.h"
#include "core/game_data.h"
#include "platform/input.h"
#include "platform/ui/button.h"
#include "platform/ui/widget.h"
#include "screens/panel_lose.h"
#include "screens/panel_win.h"
#include "screens/ui.h"

namespace App {
namespace {

constexpr int kDragSteps = 24;
// The press lands on the hero's body, a little above its feet.
constexpr Engine::Vec3 kPressOffset{0, 0.8f, 0};

// Towers and floors are small numbers, and a world point lies within the playing field;
// these bounds are far past both and only keep the arithmetic sane.
constexpr int kFarthestIndex = 1000000;
constexpr double kFarthestPoint = 100000;

bool ParseInt(const std::string& s, int& out) { return ParseWholeNumber(s, -kFarthestIndex, kFarthestIndex, out); }

bool ParseFloat(const std::string& s, float& out) {
  double v = 0;
  if (!ParseDecimalNumber(s, -kFarthestPoint, kFarthestPoint, v)) return false;
  out = static_cast<float>(v);
  return true;
}

bool Active(const Engine::Object* o) { return o && o->activeInHierarchy(); }

}  // namespace

bool Drop::Parse(const std::string& text, bool atPoint, Drop& out) {
  out = Drop{};
  out.text = text;
  out.atPoint = atPoint;
  size_t sep = text.find(atPoint ? ',' : ':');
  if (sep == std::string::npos) return false;
  std::string a = text.substr(0, sep), b = text.substr(sep + 1);
  if (atPoint) return ParseFloat(a, out.point.x) && ParseFloat(b, out.point.y);
  return ParseInt(a, out.tower) && ParseInt(b, out.floor);
}

Simulator::Simulator(GameSession& session) : session_(session), runner_(session.world()) {}

std::string Simulator::Start(int level) {
  Data::GameData::SetLevel(level);
  session_.world().scenes().LoadScene("Game");
  return Settle();
}

std::string Simulator::State() const {
  auto* ui = Controller::UI::Instance.get();
  auto* manager = Controller::GameManager::Instance.get();
  if (ui && Active(ui->panelComingSoon.get())) return "coming_soon";
  if (manager && manager->isWin) return "won";
  if (ui && ui->panelLose && Active(&ui->panelLose->gameObject())) return "lost";
  if (manager && manager->player && manager->player->CanDrag()) return "ready";
  return "busy";
}

int Simulator::HeroPower() const {
  auto* manager = Controller::GameManager::Instance.get();
  return manager && manager->player ? manager->player->stat : 0;
}

int Simulator::TowerCount() const {
  auto* manager = Controller::GameManager::Instance.get();
  return manager && manager->lvController ? manager->lvController->maxTower : 0;
}

double Simulator::GameTime() const { return session_.world().time().time; }

std::string Simulator::Settle() {
  double readySince = -1;
  const double start = GameTime();
  while (GameTime() - start < kMaxSettleSeconds) {
    std::string state = State();
    if (state == "won" || state == "lost" || state == "coming_soon") return state;
    if (state == "ready") {
      if (readySince < 0) readySince = GameTime();
      if (GameTime() - readySince >= kReadySeconds - 1e-6) return state;
    } else {
      readySince = -1;
    }
    runner_.Step();
  }
  return "busy";
}

Item::Floor* Simulator::FindFloor(int towerId, int floorId) const {
  for (Item::Tower* tower : session_.world().FindObjectsOfType<Item::Tower>()) {
    if (tower->towerId != towerId) continue;
    for (auto& floor : tower->floorList)
      if (floor && floor->floorId == floorId && floor->gameObject().activeInHierarchy()) return floor.get();
  }
  return nullptr;
}

void Simulator::DragHeroTo(Engine::Vec3 worldPoint) {
  Engine::World& world = session_.world();
  auto* manager = Controller::GameManager::Instance.get();
  Engine::Vec3 from = manager->player->transform().position() + kPressOffset;
  Engine::PressAtWorld(world, from);
  runner_.Step();
  for (int i = 1; i <= kDragSteps; ++i) {
    Engine::MoveToWorld(world, Engine::Lerp(from, worldPoint, static_cast<float>(i) / kDragSteps));
    runner_.Step();
  }
  if (beforeRelease) beforeRelease();
  Engine::ReleaseAtWorld(world, worldPoint);
  runner_.Step();
}

bool Simulator::Play(const Drop& drop, MoveOutcome& outcome, std::string& error) {
  outcome.drop = drop.text;
  Engine::Vec3 target;
  if (drop.atPoint) {
    target = {drop.point.x, drop.point.y, 0};
  } else {
    Item::Floor* floor = FindFloor(drop.tower, drop.floor);
    if (!floor) {
      error = "drop " + drop.text + ": no floor " + std::to_string(drop.floor) + " in tower " +
              std::to_string(drop.tower) + " on the board as it stands";
      return false;
    }
    target = floor->Position();
  }
  auto* manager = Controller::GameManager::Instance.get();
  if (manager && manager->player) DragHeroTo(target);
  outcome.state = Settle();
  outcome.power = HeroPower();
  return true;
}

void Simulator::Finish() { runner_.RunFor(kAfterResultSeconds); }

std::string Simulator::Panel() const {
  auto* ui = Controller::UI::Instance.get();
  if (!ui) return {};
  if (Active(ui->panelComingSoon.get())) return "coming_soon";
  if (ui->panelWin && Active(&ui->panelWin->gameObject())) return "win";
  if (ui->panelLose && Active(&ui->panelLose->gameObject())) return "lose";
  return {};
}

Engine::Button* Simulator::FindButton(const std::string& name) const {
  auto* ui = Controller::UI::Instance.get();
  if (!ui) return nullptr;
  const std::string panel = Panel();
  if (panel == "win" && name == "noTksButton") return ui->panelWin->noTksButton.get();
  if (panel == "win" && name == "watchGetCoinButton") return ui->panelWin->watchGetCoinButton.get();
  if (panel == "lose" && name == "skipButton") return ui->panelLose->skipButton.get();
  if (panel == "lose" && name == "noTksButton") return ui->panelLose->noTksButton.get();
  if (name == "homeButton") return ui->homeButton.get();
  if (name == "replayButton") return ui->replayButton.get();
  if (name == "skipButton") return ui->skipButton.get();
  if (name == "powerButton") return ui->powerButton.get();
  return nullptr;
}

bool Simulator::Click(const std::string& name, std::string& error) {
  Engine::Button* button = FindButton(name);
  auto* widget = button ? button->gameObject().GetComponent<Engine::Widget>() : nullptr;
  if (!widget || !button->gameObject().activeInHierarchy()) {
    std::string panel = Panel();
    error = "click " + name + ": no such button is shown" + (panel.empty() ? "" : " on the " + panel + " panel");
    return false;
  }
  Engine::World& world = session_.world();
  Engine::Rect r = widget->ScreenRect();
  Engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  Engine::Scene* before = world.scenes().activeScene();
  const int handle = before ? before->handle() : -1;
  Engine::PressAtScreen(world, centre);
  runner_.Step();
  Engine::ReleaseAtScreen(world, centre);
  runner_.Step();
  runner_.RunUntil(
      [&] {
        Engine::Scene* now = world.scenes().activeScene();
        return now && now->handle() != handle;
      },
      kAfterClickSeconds);
  // A new game scene builds its board and lets the hero go; settle as after a drop.
  if (world.scenes().activeScene() && world.scenes().activeScene()->handle() != handle) Settle();
  return true;
}

}  // namespace App
