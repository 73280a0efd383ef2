// The game scene's screens: the HUD with its four buttons, the win panel with the lucky-spin
// bar, the lose and coming-soon panels, the win confetti, the tutorial hand, the review prompt
// and the board's shared number counter. The game-scene builder calls BuildHud.
#pragma once

#include "core/number_counter.h"
#include "platform/engine/object.h"
#include "screens/in_app_review.h"
#include "screens/tutorial.h"
#include "screens/ui.h"

namespace Character {
class GameManager;
}

namespace Content {

struct HudLinks {
  Character::GameManager* manager = nullptr;  // the level's manager, for the HUD and the win panel
  Engine::Object* camera = nullptr;            // the confetti follows the view when given
};

struct Hud {
  Controller::UI* ui = nullptr;
  Controller::Tutorial* tutorial = nullptr;
  Core::NumberCounter* numberCounter = nullptr;
  Controller::InAppReview* review = nullptr;
};

// The lucky-spin zones, left to right: the best prize sits in the middle.
inline constexpr int kPrizeAmounts[] = {2, 3, 4, 3, 2};
inline constexpr float kNeedleSweepSeconds = 1.0f;
inline constexpr float kHandSweepSeconds = 1.2f;

// Builds everything under `root` (a top-level object of the game scene).
Hud BuildHud(Engine::Object& root, const HudLinks& links);

}  // namespace Content
