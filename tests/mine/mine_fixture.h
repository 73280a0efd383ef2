// The home scene with the real mine panel, booted with the ad and analytics managers (videos
// from the fake ad mediation); helpers to seed the saved mine, open it, drag its items and
// read what it shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "core/root_manager.h"
#include "mine/mine_item.h"
#include "mine/mine_slot.h"
#include "mine/panel_mine.h"
#include "platform/outside/fakes/fake_answer.h"
#include "platform/engine/input.h"
#include "platform/engine/ui/ui_canvas.h"
#include "screens/boot_fixture.h"
#include "screens/home.h"

class MineFixture : public BootFixture {
 protected:
  using GameData = Data::GameData;
  using MineItem = Mines::MineItem;
  using MineSlot = Mines::MineSlot;

  void SetUp() override {
    world.app().contentPath = SPIRELEAP_SOURCE_DIR;
    GameData::Of(world).SetVersion(Core::VersionWithoutDots(world.app().version));  // not a fresh install
    fakes.appOpenAds->load.Set(Engine::FakeAnswer::Silent());
    fakes.adMediation->videoAvailable = true;
    world.scenes().Register("Game", [this](Engine::Scene&) { world.CreateObject("GameMarker"); });
  }

  // Saved state of a slot before the panel first opens.
  void SaveSlot(int id, bool unlocked, int workers = 0, bool princess = false) {
    GameData::Of(world).SetDataBool("MineUnlock_" + std::to_string(id), unlocked);
    GameData::Of(world).SetDataInt("WorkerCount_" + std::to_string(id), workers);
    GameData::Of(world).SetDataBool("Princess_" + std::to_string(id), princess);
  }
  // Both tutorials finished, so no hand shows and auto-fill runs.
  void TutorialsDone() {
    GameData::Of(world).SetWorkerTutDone(2);
    GameData::Of(world).SetPrincessTutDone(2);
  }

  void Boot() {
    BootAndFinish({AdsPart(), AnalyticsPart()});
    home = Controller::Home::In(world);
    ASSERT_NE(home, nullptr);
    fakes.analytics->events.clear();
  }
  // Opens the mine from the home screen; returns the game time it opened at.
  double Open() {
    home->OnMine();
    opened = world.time().time;
    runner.Step();
    return opened;
  }

  Mines::PanelMine& Mine() const { return *Mines::PanelMine::In(world); }
  MineSlot& Slot(int id) const { return *Mine().mineSlots.at(id - 1); }
  static int Workers(const MineSlot& slot) { return slot.WorkerCount(); }
  // Worker objects standing in a slot right now.
  static int WorkerObjects(const MineSlot& slot) { return Count(slot, MineItem::MineItemKind::Worker); }
  static int PrincessObjects(const MineSlot& slot) { return Count(slot, MineItem::MineItemKind::Princess); }
  static MineItem* FirstItem(const MineSlot& slot, MineItem::MineItemKind kind) {
    for (Engine::Object* child : slot.gameObject().children())
      if (auto* item = child->GetComponent<MineItem>(); item && !child->destroying() && item->kind == kind) return item;
    return nullptr;
  }

  static Engine::Vec2 Centre(const Engine::Object& node) {
    Engine::Rect r = node.GetComponent<Engine::Widget>()->ScreenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  }
  // A screen point given in the mine panel's reference pixels.
  Engine::Vec2 PanelPoint(Engine::Vec2 reference) const {
    auto* canvas = Engine::UiCanvas::Of(Mine().gameObject());
    return canvas->ReferenceToScreen(reference);
  }
  void DragTo(const MineItem& item, Engine::Vec2 screen) {
    Engine::DragScreen(world, Centre(item.gameObject()), screen, 8);
  }
  void DragTo(const MineItem& item, const MineSlot& slot) { DragTo(item, Centre(slot.gameObject())); }

  int Logged(const std::string& name) const {
    auto names = Events();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }

  Controller::Home* home = nullptr;
  double opened = 0;

 private:
  static int Count(const MineSlot& slot, MineItem::MineItemKind kind) {
    int n = 0;
    for (Engine::Object* child : slot.gameObject().children())
      if (auto* item = child->GetComponent<MineItem>(); item && !child->destroying() && item->kind == kind) ++n;
    return n;
  }
};
