// The screens' drawings: panels, buttons, icons, the loading and spin bars, the needle, the
// coin, the backgrounds and the tutorial hand, registered once per world in its sprite library.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/world.h"

namespace Content::UiSprites {

// Cards and backdrops.
inline constexpr const char* PANEL = "ui_panel";                // cream card, brown rim, 900x1150
inline constexpr const char* PANEL_MEDIUM = "ui_panel_medium";  // 860x860
inline constexpr const char* PANEL_SHORT = "ui_panel_short";    // 860x600
inline constexpr const char* PANEL_TITLE = "ui_panel_title";    // ribbon across a card's top, 760x150
inline constexpr const char* PILL = "ui_pill";                  // dark translucent header pill
inline constexpr const char* DIM = "ui_dim";                    // full-screen dimmer (tint it)
inline constexpr const char* HOME_BG = "ui_home_bg";
inline constexpr const char* SPLASH = "ui_splash";
// Buttons, 420x150 and round 170x170.
inline constexpr const char* BUTTON_GREEN = "ui_button_green";
inline constexpr const char* BUTTON_ORANGE = "ui_button_orange";
inline constexpr const char* BUTTON_BLUE = "ui_button_blue";
inline constexpr const char* BUTTON_RED = "ui_button_red";
inline constexpr const char* ROUND_BLUE = "ui_round_blue";
inline constexpr const char* ROUND_ORANGE = "ui_round_orange";
inline constexpr const char* ROUND_PURPLE = "ui_round_purple";
inline constexpr const char* CLOSE = "ui_close";
// Icons, drawn on top of buttons.
inline constexpr const char* COIN = "ui_coin";
inline constexpr const char* ICON_HOME = "ui_icon_home";
inline constexpr const char* ICON_REPLAY = "ui_icon_replay";
inline constexpr const char* ICON_SKIP = "ui_icon_skip";
inline constexpr const char* ICON_POWER = "ui_icon_power";
inline constexpr const char* ICON_VIDEO = "ui_icon_video";
inline constexpr const char* ICON_GEAR = "ui_icon_gear";
inline constexpr const char* ICON_PICKAXE = "ui_icon_pickaxe";
inline constexpr const char* ICON_EYE = "ui_icon_eye";
// Bars and switches.
inline constexpr const char* BAR_BACK = "ui_bar_back";
inline constexpr const char* BAR_FILL = "ui_bar_fill";
inline constexpr const char* STEP_OFF = "ui_step_off";
inline constexpr const char* STEP_ON = "ui_step_on";
inline constexpr const char* SWITCH_TRACK = "ui_switch_track";
inline constexpr const char* SWITCH_ON = "ui_switch_on";
inline constexpr const char* SPIN_ZONE = "ui_spin_zone";  // one zone of the lucky-spin bar (tint it)
inline constexpr const char* NEEDLE = "ui_needle";
inline constexpr const char* RAYS = "ui_rays";  // the shine behind a win
// World space (world units): the tutorial's pointing hand, fingertip at the pivot.
inline constexpr const char* HAND = "tutorial_hand";

// Sizes the content lays its widgets out with, so drawings are never stretched.
inline constexpr Engine::Vec2 kPanelSize{900, 1150};
inline constexpr Engine::Vec2 kPanelMediumSize{860, 860};
inline constexpr Engine::Vec2 kPanelShortSize{860, 600};
inline constexpr Engine::Vec2 kTitleSize{760, 150};
inline constexpr Engine::Vec2 kButtonSize{420, 150};
inline constexpr Engine::Vec2 kRoundSize{170, 170};
inline constexpr Engine::Vec2 kBarSize{760, 56};
inline constexpr Engine::Vec2 kIconSize{100, 100};
inline constexpr Engine::Vec2 kStepSize{60, 60};
inline constexpr Engine::Vec2 kSwitchSize{160, 80};
inline constexpr Engine::Vec2 kSpinZoneSize{140, 90};
inline constexpr Engine::Vec2 kNeedleSize{60, 110};

// Adds every drawing above to the world's library (again: replaces them).
void Register(Engine::World& world);
// Registers them unless they are there already.
void EnsureRegistered(Engine::World& world);

}  // namespace Content::UiSprites
