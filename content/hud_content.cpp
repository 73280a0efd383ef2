/*
 * Builds the in-level interface under one root: a canvas with the game buttons, the coming-soon
 * card and the win and lose panels, and beside it the confetti, the tutorial hand, the number
 * counter and the review object. The small helpers at the top make the tweens and titled cards
 * that the panels share. Each builder creates its nodes, stores their addresses in the controller
 * component that will drive them, and leaves panels hidden. BuildHud fixes the order, since later
 * canvas siblings draw over earlier ones and the win panel needs the UI controller to exist
 * already.
 */
#include "content/hud_content.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/game_manager.h"
#include "content/sound_bank.h"
#include "content/texts.h"
#include "content/ui_sprites.h"
#include "content/ui_widgets.h"
#include "core/number_counter.h"
#include "platform/engine/audio.h"
#include "platform/engine/render.h"
#include "platform/engine/tween_component.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/widget.h"
#include "screens/in_app_review.h"
#include "screens/lucky_spin_ui.h"
#include "screens/panel_lose.h"
#include "screens/panel_win.h"
#include "screens/tutorial.h"
#include "screens/ui.h"

namespace Content {
namespace {

namespace S = UiSprites;
namespace W = Widgets;
using Engine::Color;
using Engine::Vec2;

constexpr int kHudOrder = 0;
constexpr int kHandSortingLayer = 100;
constexpr int kConfettiSortingLayer = 90;

// Only attaches the clip and hands back the source; nothing here plays it. The win and lose panels
// keep the pointer in their audio field.
Engine::AudioSource* Jingler(Engine::Object& node, std::shared_ptr<Engine::AudioClip> clip) {
  Engine::AudioSource* source = node.AddComponent<Engine::AudioSource>();
  source->clip = std::move(clip);
  return source;
}

// ---- tweens ----

void Pulse(Engine::Object& node, float amount, float seconds) {
  // The scale swings between 1 and 1 + amount, so 0.07 peaks at 1.07. The tween drives the scale
  // of the node it sits on, so callers pass a wrapper with the button inside; the button grows
  // with it while its own scale stays untouched.
  Engine::ScaleTween* pulse = node.AddComponent<Engine::ScaleTween>();
  pulse->from = {1, 1, 1};
  pulse->to = {1 + amount, 1 + amount, 1};
  pulse->duration = seconds;
  pulse->easing = Engine::Ease::InOutSine;
  pulse->style = Engine::LoopStyle::PingPong;
}

// A card popping in: small to full size with a little overshoot.
Engine::ScaleTween* PopIn(Engine::Object& card) {
  Engine::ScaleTween* pop = card.AddComponent<Engine::ScaleTween>();
  pop->from = {0.4f, 0.4f, 1};
  pop->to = {1, 1, 1};
  pop->duration = 0.45f;
  // OutBack runs past the target before settling, so the card briefly exceeds full size although
  // the end value is 1.
  pop->easing = Engine::Ease::OutBack;
  return pop;
}

// A ribbon wiping in from the left once the card has opened.
Engine::FillTween* WipeIn(Engine::Object& ribbon) {
  Engine::FillTween* wipe = ribbon.AddComponent<Engine::FillTween>();
  wipe->from = 0;
  wipe->to = 1;
  wipe->duration = 0.4f;
  // When started together with a card's 0.45 s pop, the wipe begins at 0.25 s and ends at 0.65 s,
  // so the two overlap for 0.2 s.
  wipe->delay = 0.25f;
  wipe->easing = Engine::Ease::OutCubic;
  return wipe;
}

// Makes the card and title ribbon that the coming-soon, win and lose panels share. The two tweens
// come back through the reference parameters, so a panel can keep them for its controller;
// whatever the caller's pointers held before is overwritten. The ribbon is a child of the card and
// therefore scales with its pop. Its centre lies 30 below the card's top edge: a card 1000 high
// puts it at y 470.
Engine::Object& TitledCard(Engine::Object& panel, const char* sprite, Vec2 size, Vec2 at, const char* titleTerm,
                           Engine::ScaleTween*& pop, Engine::FillTween*& wipe) {
  Engine::Object& card = W::ImageNode(panel, "Card", sprite, at, size);
  pop = PopIn(card);
  Engine::Object& ribbon = W::ImageNode(card, "Ribbon", S::PANEL_TITLE, {0, size.y * 0.5f - 30}, S::kTitleSize);
  wipe = WipeIn(ribbon);
  W::TermNode(ribbon, "Title", titleTerm, {0, 14}, {600, 100}, W::Caption(54));
  return card;
}

// ---- HUD buttons ----

Engine::Button& VideoBadge(Engine::Button& button, Vec2 size) {
  // The badge hangs over the top right corner: on a 400 by 128 button its centre is (170, 54), and
  // its half size of 35 reaches 5 past the side and 25 above the top. The same button is returned
  // so the call can wrap ButtonNode in one assignment.
  W::ImageNode(button.gameObject(), "Video", S::ICON_VIDEO, {size.x * 0.5f - 30, size.y * 0.5f - 10}, {70, 70});
  return button;
}

// The buttons keep to the strips the board leaves free: home and replay beside the level's
// title and stars, power and skip on the ground under the towers' bases (the camera's framing
// leaves that strip; see kCameraStart).
constexpr Vec2 kCornerButtonSize{124, 124};
// Distances from the panel's centre; the left button of each pair uses the negated x, which keeps
// the pairs symmetric.
constexpr float kCornerButtonX = 440, kCornerButtonY = 690;
constexpr Vec2 kGroundButtonSize{400, 128};
// With buttons 400 wide centred at -250 and 250, the inner edges are at -50 and 50, leaving a gap
// of 100 between them.
constexpr float kGroundButtonX = 250, kGroundButtonY = -870;

// Creates the four buttons and records them in the controller. No click listeners are added here,
// so a new button also needs a field in the controller to be reachable.
void BuildButtons(Engine::Object& panel, Controller::UI& ui) {
  ui.homeButton = &W::ButtonNode(panel, "HomeButton", S::ROUND_BLUE, {-kCornerButtonX, kCornerButtonY},
                                 kCornerButtonSize, S::ICON_HOME);
  ui.replayButton = &W::ButtonNode(panel, "ReplayButton", S::ROUND_BLUE, {kCornerButtonX, kCornerButtonY},
                                   kCornerButtonSize, S::ICON_REPLAY);
  ui.powerButton = &VideoBadge(W::ButtonNode(panel, "PowerButton", S::BUTTON_ORANGE, {-kGroundButtonX, kGroundButtonY},
                                             kGroundButtonSize, S::ICON_POWER, Texts::POWER, 40),
                               kGroundButtonSize);
  ui.skipButton = &VideoBadge(W::ButtonNode(panel, "SkipButton", S::BUTTON_BLUE, {kGroundButtonX, kGroundButtonY},
                                            kGroundButtonSize, S::ICON_SKIP, Texts::SKIP, 48),
                              kGroundButtonSize);
  // The corners keep to the top of the screen, the ground buttons to its bottom.
  W::KeepToEdge(ui.homeButton->gameObject(), {0, 1});
  // The x of 0 asks for no side edge, only the vertical one, unlike the home screen's corner
  // buttons, which pass both.
  W::KeepToEdge(ui.replayButton->gameObject(), {0, 1});
  W::KeepToEdge(ui.powerButton->gameObject(), {0, -1});
  W::KeepToEdge(ui.skipButton->gameObject(), {0, -1});
}

Engine::Object& BuildComingSoon(Engine::Object& panel) {
  Engine::Object& soon = W::Node(panel, "PanelComingSoon", {0, 0}, Engine::kReferenceResolution);
  W::Dimmer(soon, "Dim", 0.45f);
  // TitledCard needs somewhere to put the tweens, but no controller here keeps them. The
  // components themselves stay on the card and its ribbon.
  Engine::ScaleTween* pop = nullptr;
  Engine::FillTween* wipe = nullptr;
  Engine::Object& card = TitledCard(soon, S::PANEL_SHORT, S::kPanelShortSize, {0, 60}, Texts::COMING_SOON, pop, wipe);
  W::TermNode(card, "Detail", Texts::COMING_SOON_DETAIL, {0, -40}, {760, 260}, W::CardText(46));
  soon.SetActive(false);
  return soon;
}

// ---- win panel ----

Controller::LuckySpinUI& BuildSpin(Engine::Object& card, Controller::PanelWin& win) {
  // The bar's layout follows from the number of prizes. The step is a zone plus its gap, and the
  // bar is that step times the count, so half a gap is left at each end.
  const float zoneGap = 12;
  const float step = S::kSpinZoneSize.x + zoneGap;
  const int zones = static_cast<int>(std::size(kPrizeAmounts));
  const float barWidth = step * zones;
  Engine::Object& bar = W::Node(card, "Spin", {0, 60}, {barWidth, 200});
  Controller::LuckySpinUI* spin = bar.AddComponent<Controller::LuckySpinUI>();
  spin->win = &win;

  // Indexed by zone, so this table must have at least as many colours as kPrizeAmounts has
  // entries. It is symmetric, with the one distinct colour in the middle.
  const Color zoneColors[] = {Color::Hex(0x4CC35A), Color::Hex(0x3A86FF), Color::Hex(0xFFB703), Color::Hex(0x3A86FF),
                              Color::Hex(0x4CC35A)};
  for (int i = 0; i < zones; ++i) {
    // Centres the row on the bar: with five zones the offsets are -2, -1, 0, 1 and 2 steps. An
    // even count would fall on half steps.
    const float x = (i - (zones - 1) * 0.5f) * step;
    Engine::Object& zone =
        W::ImageNode(bar, "Zone" + std::to_string(i + 1), S::SPIN_ZONE, {x, -20}, S::kSpinZoneSize, zoneColors[i]);
    W::LabelNode(zone, "Multiplier", "x" + std::to_string(kPrizeAmounts[i]), {0, 2}, {130, 80}, W::Caption(54));
    // The two lists are parallel: a zone and its multiplier share an index, so they must always be
    // filled together and in the same order.
    spin->prizePosition.emplace_back(&zone);
    spin->prizeAmount.push_back(kPrizeAmounts[i]);
  }

  Engine::Object& needle = W::ImageNode(bar, "Needle", S::NEEDLE, {-barWidth * 0.5f, 70}, S::kNeedleSize);
  Engine::PositionTween* sweep = needle.AddComponent<Engine::PositionTween>();
  // The sweep turns 20 short of each end of the bar, so the needle's centre never leaves the
  // zones' span. A bar 1000 wide gives -480 to 480. The y repeats the needle's own 70, because the
  // tween sets the whole position.
  sweep->from = {-barWidth * 0.5f + 20, 70, 0};
  sweep->to = {barWidth * 0.5f - 20, 70, 0};
  sweep->duration = kNeedleSweepSeconds;
  sweep->style = Engine::LoopStyle::PingPong;
  spin->tween = sweep;
  spin->pointer = &needle;
  return *spin;
}

// Builds the panel in drawing order: dimmer, rays, card, then flying coins. The UI controller must
// already exist, as its address is stored here, and the spin gets the panel's address in turn, so
// the two controllers refer to each other.
Controller::PanelWin& BuildWin(Engine::Object& canvas, Controller::UI& ui, const HudLinks& links) {
  Engine::Object& node = W::Node(canvas, "PanelWin", {0, 0}, Engine::kReferenceResolution);
  // Added before its contents are wired; it only runs once the panel is shown.
  Controller::PanelWin* win = node.AddComponent<Controller::PanelWin>();
  W::Dimmer(node, "Dim", 0.5f);

  Engine::Object& rays = W::ImageNode(node, "Rays", S::RAYS, {0, 330}, {1000, 1000});
  Engine::AlphaTween* glow = rays.AddComponent<Engine::AlphaTween>();
  // The alpha swings between 0.45 and 1, so the rays dim but never vanish.
  glow->from = 0.45f;
  glow->to = 1;
  glow->duration = 0.9f;
  glow->easing = Engine::Ease::InOutSine;
  glow->style = Engine::LoopStyle::PingPong;

  Engine::ScaleTween* pop = nullptr;
  Engine::FillTween* wipe = nullptr;
  Engine::Object& card = TitledCard(node, S::PANEL, S::kPanelSize, {0, -40}, Texts::LEVEL_COMPLETE, pop, wipe);
  Engine::Object& coin = W::ImageNode(card, "Coin", S::COIN, {0, 330}, {190, 190});
  W::TermNode(card, "Hint", Texts::SPIN_HINT, {0, 200}, {780, 80}, W::CardText(36));

  Controller::LuckySpinUI& spin = BuildSpin(card, *win);

  Engine::Object& watchPulse = W::Node(card, "WatchPulse", {0, -230}, {560, 200});
  Pulse(watchPulse, 0.07f, 0.6f);
  Engine::Button& watch = W::ButtonNode(watchPulse, "WatchGetCoinButton", S::BUTTON_GREEN, {0, 0}, {560, 200},
                                        S::ICON_VIDEO, Texts::CLAIM, 56);
  // The spin gets the button's own caption, not a separate label, so what it writes there shows on
  // the button the player taps.
  spin.rewardText = W::ButtonCaption(watch);

  // What "No thanks" pays is on it too: the player compares two prices, not a price and a shrug.
  Engine::Object& noThanks = W::Node(card, "NoTksButton", {0, -430}, {520, 100});
  // The caption is right-aligned and ends at x 50, the coin covers 65 to 125, and the amount is
  // left-aligned from 140. Texts of different length therefore grow outward and stay close to the
  // coin.
  W::TextLook refuse = W::CardText(50);
  refuse.alignment = Engine::TextAlignment::Right;
  W::TermNode(noThanks, "Caption", Texts::NO_THANKS, {-100, 0}, {300, 100}, refuse);
  W::ImageNode(noThanks, "CoinIcon", S::COIN, {95, 2}, {60, 60});
  W::TextLook pays = W::CardText(50);
  pays.alignment = Engine::TextAlignment::Left;
  Engine::LocalizedLabel& noThanksPays = W::TermNode(noThanks, "Pays", Texts::WIN_PAYS, {205, 0}, {130, 100}, pays);
  // The button sits on the row's parent node, so caption, coin and amount belong to one button.
  Engine::Button* noTks = noThanks.AddComponent<Engine::Button>();

  // Coins that fly to the counter when a choice pays; over the card, hidden until then.
  std::vector<Engine::Ref<Engine::Object>> flying;
  for (int i = 0; i < 8; ++i) {
    Engine::Object& c = W::ImageNode(node, "FlyingCoin" + std::to_string(i + 1), S::COIN, {0, 0}, {90, 90});
    c.SetActive(false);
    flying.emplace_back(&c);
  }

  win->UI = &ui;
  win->manager = links.manager;
  win->watchGetCoinButton = &watch;
  win->noTksButton = noTks;
  win->tween = pop;
  win->fill = wipe;
  win->spin = &spin;
  win->noThanksPays = &noThanksPays;
  win->coinIcon = &coin;
  win->flyingCoins = std::move(flying);
  win->audio = Jingler(node, WinJingle());
  // Hidden last, once every reference is set, and before BuildHud ends construction.
  node.SetActive(false);
  return *win;
}

// ---- lose panel ----

Controller::PanelLose& BuildLose(Engine::Object& canvas, const HudLinks& links) {
  Engine::Object& node = W::Node(canvas, "PanelLose", {0, 0}, Engine::kReferenceResolution);
  Controller::PanelLose* lose = node.AddComponent<Controller::PanelLose>();
  W::Dimmer(node, "Dim", 0.6f);

  Engine::ScaleTween* pop = nullptr;
  Engine::FillTween* wipe = nullptr;
  Engine::Object& card = TitledCard(node, S::PANEL_MEDIUM, S::kPanelMediumSize, {0, 0}, Texts::LEVEL_FAILED, pop, wipe);
  // The label starts with the hero-fell term. The controller gets the label and all four reason
  // terms, so it can swap the text without knowing the string table.
  lose->reasonText = &W::TermNode(card, "Detail", Texts::HERO_FELL, {0, 228}, {780, 180}, W::CardText(40));
  lose->heroFellTerm = Texts::HERO_FELL;
  lose->enemyStrongerTerm = Texts::ENEMY_STRONGER;
  lose->powerGoneTerm = Texts::POWER_GONE;
  lose->itemTookPowerTerm = Texts::ITEM_TOOK_POWER;
  lose->manager = links.manager;

  Engine::Object& skipPulse = W::Node(card, "SkipPulse", {0, 30}, {560, 200});
  Pulse(skipPulse, 0.06f, 0.65f);
  lose->skipButton = &W::ButtonNode(skipPulse, "SkipButton", S::BUTTON_GREEN, {0, 0}, {560, 200}, S::ICON_VIDEO,
                                    Texts::SKIP_LEVEL, 56);
  lose->noTksButton = &W::ButtonNode(card, "NoTksButton", S::BUTTON_ORANGE, {0, -220}, S::kButtonSize, S::ICON_REPLAY,
                                     Texts::TRY_AGAIN, 44);
  lose->tween = pop;
  lose->fill = wipe;
  lose->audio = Jingler(node, LoseJingle());
  node.SetActive(false);
  return *lose;
}

// ---- world pieces ----

void BuildConfetti(Engine::Object& root, const HudLinks& links, Controller::UI& ui) {
  // Hung on the camera, the bursts keep their place in the view as it moves along the towers.
  // Without a camera they hang on the HUD root, and the spots below are then offsets from that
  // root.
  Engine::Object& anchor = links.camera ? *links.camera : root;
  struct Spot {
    Vec2 at;
    Color color;
  };
  const Spot spots[] = {{{-3.0f, 1.5f}, Color::Hex(0xFFD166)},
                        {{3.0f, 1.5f}, Color::Hex(0xEF476F)},
                        {{-1.2f, 3.0f}, Color::Hex(0x06D6A0)},
                        {{1.2f, 3.0f}, Color::Hex(0x118AB2)}};
  int n = 0;
  for (const Spot& spot : spots) {
    Engine::Object* fx = root.world().CreateObject("WinFx" + std::to_string(++n), &anchor);
    fx->transform().setLocalPosition({spot.at.x, spot.at.y, 0});
    Engine::ParticleEffect* effect = fx->AddComponent<Engine::ParticleEffect>();
    effect->sortingLayer = kConfettiSortingLayer;
    effect->burst.count = 40;
    effect->burst.lifetime = 1.6f;
    effect->burst.speedMin = 3;
    effect->burst.speedMax = 7;
    // The range is centred on 90 and spreads 60 to either side.
    effect->burst.angleMin = 30;
    effect->burst.angleMax = 150;
    effect->burst.gravity = 7;
    effect->burst.startColor = spot.color;
    // Same colour with alpha 0, so a piece fades out without changing hue while it shrinks from
    // 0.22 to 0.12.
    effect->burst.endColor = {spot.color.r, spot.color.g, spot.color.b, 0};
    effect->burst.startSize = 0.22f;
    effect->burst.endSize = 0.12f;
    // The effects are only collected here; the UI controller holds the list through which they can
    // be set off together.
    ui.winFx.emplace_back(effect);
  }
}

// The hand is a sprite in the world, not a canvas image, so it can point at things on the board.
// The controller sits on the parent node, which stays active while the hand is hidden. The sweep
// gets no end points here; they have to be set before it is shown.
Controller::Tutorial& BuildTutorial(Engine::Object& root) {
  Engine::World& world = root.world();
  Engine::Object* node = world.CreateObject("Tutorial", &root);
  Controller::Tutorial* tutorial = node->AddComponent<Controller::Tutorial>();
  Engine::Object* hand = world.CreateObject("Hand", node);
  Engine::SpriteRenderer* figure = hand->AddComponent<Engine::SpriteRenderer>();
  figure->sprite = S::HAND;
  figure->sortingLayer = kHandSortingLayer;
  Engine::PositionTween* sweep = hand->AddComponent<Engine::PositionTween>();
  // End points are world positions, so they can be taken from board objects without converting
  // them to the parent's space.
  sweep->worldSpace = true;
  sweep->duration = kHandSweepSeconds;
  sweep->easing = Engine::Ease::InOutSine;
  // Loop starts again from the first point rather than travelling back, so the gesture reads as a
  // drag in one direction.
  sweep->style = Engine::LoopStyle::Loop;
  tutorial->tween = sweep;
  tutorial->hand = figure;
  // Hidden until the board first asks for it.
  hand->SetActive(false);
  return *tutorial;
}

}  // namespace

// The drawings are registered before any node names them, and all building happens between
// BeginConstruction and EndConstruction; an early return added between the two would leave the
// construction open. The returned struct only points at components that live in the world.
Hud BuildHud(Engine::Object& root, const HudLinks& links) {
  Engine::World& world = root.world();
  UiSprites::EnsureRegistered(world);
  world.BeginConstruction();

  Engine::Object& canvas = W::Canvas(world, "HudCanvas", kHudOrder, &root);
  Controller::UI* ui = canvas.AddComponent<Controller::UI>();
  ui->Manager = links.manager;

  Engine::Object& gamePanel = W::Node(canvas, "GamePanel", {0, 0}, Engine::kReferenceResolution);
  ui->gamePanel = gamePanel.AddComponent<Engine::CanvasGroup>();
  // First, so the HUD buttons stay above it and home stays reachable past the last level.
  ui->panelComingSoon = &BuildComingSoon(gamePanel);
  BuildButtons(gamePanel, *ui);

  // Both panels are canvas siblings made after the game panel, so they cover its buttons when
  // shown.
  ui->panelWin = &BuildWin(canvas, *ui, links);
  ui->panelLose = &BuildLose(canvas, links);
  BuildConfetti(root, links, *ui);

  Hud hud;
  hud.ui = ui;
  hud.tutorial = &BuildTutorial(root);
  hud.tutorial->manager = links.manager;
  // The counter and the review object hang on the root beside the canvas, so hiding a canvas panel
  // does not switch them off.
  hud.numberCounter = world.CreateObject("NumberCounter", &root)->AddComponent<Core::NumberCounter>();
  hud.review = world.CreateObject("InAppReview", &root)->AddComponent<Controller::InAppReview>();
  world.EndConstruction();
  return hud;
}

}  // namespace Content
