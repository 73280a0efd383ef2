// The run-wide header and background: coin count, level caption, the five-step level
// progress, the label naming the kind of level, and the hide-UI switch for store videos.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/game_events.h"
#include "core/singleton.h"
#include "platform/engine/event.h"
#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/localized_label.h"
#include "platform/engine/ui/toggle.h"

namespace Controller {

class ThemeManager : public Core::DontDestroy<ThemeManager> {
 public:
  // All but invisible, yet still in place and still taking the pointer.
  static constexpr float kHiddenAlpha = 0.005f;
  static constexpr int kClearCondition = -1;

  Engine::Ref<Engine::LocalizedLabel> levelText;           // its "LEVEL_INDEX" holds the level
  std::vector<Engine::Ref<Engine::Toggle>> levelProgress;  // the progress steps, in order
  Engine::Ref<Engine::Label> coinText;
  Engine::Ref<Engine::Object> bg;        // the home background
  Engine::Ref<Engine::Label> condition;  // names the kind of the current level
  Engine::Ref<Engine::Object> conditionPlate;  // behind it; shown while it names one
  std::vector<std::string> conditions;   // its texts, by condition number
  Engine::Ref<Engine::Button> hideUiButton;
  Engine::Ref<Engine::CanvasGroup> uiPanel;
  int level = 0;
  int groupStep = 0;  // the level's place in its group of five, 1 to 5
  std::map<int, Engine::Ref<Engine::Toggle>> progressDic;

  void UpdateCoin();
  void UpdateLevel();
  void ApplyHideUi();
  // -1 clears the label; otherwise the text of that condition number.
  void SetCondition(int i);
  // Names the kind of a level by the most particular thing it holds: a chest, else a
  // princess, else a worker, else a boss, else a plain level.
  void ShowCondition(const Core::LevelFacts& facts);

  // The place of a level in its group of five: 1..5 for levels 1 to 5, then 6 → 1, 10 → 5.
  static int StepInGroup(int level);

 protected:
  // Names each level's kind as the level loads.
  void Init() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Event<>::Id coinListener_ = 0;
};

}  // namespace Controller
