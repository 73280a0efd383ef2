// The game scene as the HUD sees it: the boot scene with the ad and analytics managers, then
// a small game scene holding a level manager, a hero with a stat label and the real HUD
// content. Rewarded videos come from the fake ad mediation through the real ad manager.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/level_controller.h"
#include "boot_fixture.h"
#include "characters/base_character.h"
#include "characters/game_manager.h"
#include "content/hud_content.h"
#include "core/game_data.h"
#include "core/number_counter.h"
#include "core/root_manager.h"
#include "platform/outside/fakes/fake_answer.h"
#include "screens/lucky_spin_ui.h"
#include "screens/panel_lose.h"
#include "screens/panel_win.h"
#include "screens/tutorial.h"
#include "screens/ui.h"

class HudFixture : public BootFixture {
 protected:
  // The stand-in game scene: what the real one gives the HUD, and nothing of the board.
  void BuildGame() {
    ++gameBuilds;
    Engine::Object* root = world.CreateObject("Game");
    manager = root->AddComponent<Character::GameManager>();
    manager->rewardCount = rewardCount;
    Engine::Object* levelObject = world.CreateObject("LevelController", root);
    levelObject->SetActive(false);  // builds no board here
    level = levelObject->AddComponent<Item::LevelController>();
    level->bossNextLevel = bossNextLevel;
    manager->lvController = level;
    Engine::Object* heroObject = world.CreateObject("Hero", root);
    hero = heroObject->AddComponent<Character::BaseCharacter>();
    hero->stat = heroStat;
    hero->statText = world.CreateObject("StatText", heroObject)->AddComponent<Engine::WorldLabel>();
    hero->SetDraggable(true);
    manager->player = hero;
    Content::Hud hud = Content::BuildHud(*root, {manager, nullptr});
    manager->numberCounter = hud.numberCounter;
    ui = hud.ui;
  }

  // Boots offline-free with ads ready, then opens the game scene on `startLevel`.
  void StartLevel(int startLevel) {
    GameData::Of(world).SetVersion(Core::VersionWithoutDots(world.app().version));  // not a fresh install
    GameData::Of(world).SetLevel(startLevel);
    fakes.appOpenAds->load.Set(Engine::FakeAnswer::Silent());
    fakes.adMediation->videoAvailable = true;
    world.scenes().Register("Game", [this](Engine::Scene&) { BuildGame(); });
    BootAndFinish({AdsPart(), AnalyticsPart()});
    world.scenes().LoadScene("Game");
    runner.Step();
    fakes.analytics->events.clear();
  }

  bool Logged(const std::string& name) const {
    auto names = Events();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  Controller::PanelWin& Win() const { return *ui->panelWin; }
  Controller::PanelLose& Lose() const { return *ui->panelLose; }
  bool WinShown() const { return ui && ui->panelWin->gameObject().activeSelf(); }
  // Runs until the game scene has been built again (a replay or the next level).
  bool Reloaded(int builds) {
    return runner.RunUntil([this, builds] { return gameBuilds > builds && ActiveScene() == "Game"; }, 5);
  }
  // The rewarded video the player starts is closed before its reward.
  void VideosFail() { fakes.adMediation->show.Set(Engine::FakeAnswer::Empty()); }

  using GameData = Data::GameData;

  int rewardCount = 0;
  int heroStat = 5;
  bool bossNextLevel = false;
  int gameBuilds = 0;
  Character::GameManager* manager = nullptr;
  Item::LevelController* level = nullptr;
  Character::BaseCharacter* hero = nullptr;
  Controller::UI* ui = nullptr;
};
