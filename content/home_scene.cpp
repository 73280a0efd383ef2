#include "content/home_scene.h"

#include <cmath>
#include <string>

#include "content/board_sprites.h"
#include "content/mine_content.h"
#include "content/texts.h"
#include "content/ui_sprites.h"
#include "content/ui_widgets.h"
#include "platform/engine/input.h"
#include "platform/engine/sprite_library.h"
#include "platform/engine/tween_component.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/widget.h"
#include "screens/home.h"
#include "mine/panel_mine.h"
#include "screens/panel_setting.h"

namespace Content {
namespace {

namespace S = UiSprites;
namespace W = Widgets;
using Engine::Color;
using Engine::Vec2;

constexpr int kHomeOrder = 0;
const Color kTitleGold = Color::Hex(0xFFD166);

// The pulse rests once the screen has gone untouched for a while, settling at its own size at
// the low point of a beat, and beats again at the next touch: a screen left alone stays still,
// so a phone draws nothing while nobody looks at it.
class RestingPulse : public Engine::Component {
 public:
  static constexpr float kBeatingSeconds = 6;
  static constexpr float kSettleWithin = 0.01f;  // of its own size: no visible step

  Engine::ScaleTween* pulse = nullptr;

  void Update() override {
    if (world().Context<Engine::InputSystem>().pointerDown()) {
      untouched_ = 0;
      if (!pulse->enabled()) pulse->setEnabled(true);
      return;
    }
    untouched_ += world().time().deltaTime;
    if (pulse->enabled() && untouched_ > kBeatingSeconds &&
        std::fabs(transform().localScale().x - 1) < kSettleWithin) {
      pulse->setEnabled(false);
      transform().setLocalScale({1, 1, 1});
    }
  }

 private:
  float untouched_ = 0;
};

// A gentle pulse that draws the eye to the thing to tap.
void InvitingPulse(Engine::Object& node, float amount, float seconds) {
  Engine::ScaleTween* pulse = node.AddComponent<Engine::ScaleTween>();
  pulse->from = {1, 1, 1};
  pulse->to = {1 + amount, 1 + amount, 1};
  pulse->duration = seconds;
  pulse->easing = Engine::Ease::InOutSine;
  pulse->style = Engine::LoopStyle::PingPong;
  node.AddComponent<RestingPulse>()->pulse = pulse;
}

Engine::Button& RoundWithCaption(Engine::Object& parent, const std::string& name, const char* sprite, const char* icon,
                                 const char* term, Vec2 at) {
  // The caption is a child of the button, 118 below its centre, so it moves and hides with it.
  Engine::Button& button = W::ButtonNode(parent, name, sprite, at, S::kRoundSize, icon);
  W::TermNode(button.gameObject(), "Caption", term, {0, -118}, {300, 60}, W::Caption(40));
  return button;
}

Engine::Toggle& SettingRow(Engine::Object& card, const std::string& name, const char* term, float y) {
  W::TextLook look = W::CardText(60);
  look.alignment = Engine::TextAlignment::Left;
  // The label spans x -340 to 100 and is left aligned, so the rows' texts start on one line
  // whatever their length.
  W::TermNode(card, name + "Label", term, {-120, y}, {440, 90}, look);
  Engine::Object& node = W::ImageNode(card, name + "Toggle", S::SWITCH_TRACK, {230, y}, S::kSwitchSize);
  Engine::Toggle* toggle = node.AddComponent<Engine::Toggle>();
  // The "On" image covers the track at the same size and is the toggle's graphic; the track
  // beneath belongs to no state.
  toggle->setGraphic(&W::ImageNode(node, "On", S::SWITCH_ON, {0, 0}, S::kSwitchSize));
  return *toggle;
}

Controller::PanelSetting& BuildSettings(Engine::Object& canvas) {
  Engine::Object& panel = W::Node(canvas, "PanelSetting", {0, 0}, Engine::kReferenceResolution);
  W::Dimmer(panel, "Dim", 0.6f);
  Engine::Object& card = W::ImageNode(panel, "Card", S::PANEL_MEDIUM, {0, 0}, S::kPanelMediumSize);
  Engine::Object& ribbon = W::ImageNode(card, "Ribbon", S::PANEL_TITLE, {0, 410}, S::kTitleSize);
  W::TermNode(ribbon, "Title", Texts::SETTINGS, {0, 14}, {600, 100}, W::Caption(64));

  Controller::PanelSetting* settings = panel.AddComponent<Controller::PanelSetting>();
  settings->musicToggle = &SettingRow(card, "Music", Texts::MUSIC, 170);
  settings->soundToggle = &SettingRow(card, "Sound", Texts::SOUND, 0);
  settings->vibrationToggle = &SettingRow(card, "Vibration", Texts::VIBRATION, -170);
  settings->howToButton = &W::ButtonNode(card, "HowToButton", S::BUTTON_BLUE, {0, -292}, {460, 116}, "",
                                         Texts::HOW_TO_PLAY, 48);
  W::TextLook small = W::CardText(30);
  small.bold = false;
  settings->versionText = &W::TermNode(card, "Version", Texts::VERSION, {0, -374}, {600, 40}, small);

  Engine::Button& close = W::ButtonNode(card, "Close", S::CLOSE, {370, 380}, {110, 110});
  Engine::Ref<Engine::Object> panelRef(&panel);
  close.onClick.AddListener(panel, [panelRef] {
    if (panelRef) panelRef->SetActive(false);
  });
  panel.SetActive(false);
  return *settings;
}

constexpr const char* kHowToArrow = "howto_arrow";  // flying left
constexpr const char* kHowToArrowRight = "howto_arrow_right";

// A number on a plate, as the board shows one.
void Badge(Engine::Object& parent, const std::string& name, const std::string& text, Vec2 at, Color plate) {
  Engine::Object& node = W::ImageNode(parent, name, S::SPIN_ZONE, at, {130, 64}, plate);
  W::LabelNode(node, "Text", text, {0, 2}, {120, 56}, W::Caption(40));
}

// The four things a new player needs, each beside a picture made of the board's own figures.
Engine::Object& BuildHowTo(Engine::Object& canvas) {
  Engine::World& world = canvas.world();
  // The board's arrow, measured for a page: its drawing is in world units.
  Engine::SpriteLibrary& library = Engine::SpriteLibrary::Of(world);
  if (!library.Find(BoardSprites::ARROW)) BoardSprites::Register(world);
  if (const Engine::Drawing* arrow = library.Find(BoardSprites::ARROW); arrow && !library.Find(kHowToArrow)) {
    Engine::Drawing page = *arrow;
    page.name = kHowToArrow;
    page.nativeSize = {1.0f, 0.22f};
    library.Add(page);
    // The same flying the other way.
    page.name = kHowToArrowRight;
    for (Engine::Shape& shape : page.shapes) {
      shape.center.x = -shape.center.x;
      shape.rotation = -shape.rotation;
      for (Engine::Vec2& p : shape.points) p.x = -p.x;
    }
    library.Add(page);
  }
  Engine::Object& panel = W::Node(canvas, "PanelHowTo", {0, 0}, Engine::kReferenceResolution);
  W::Dimmer(panel, "Dim", 0.6f);
  Engine::Object& card = W::ImageNode(panel, "Card", S::PANEL, {0, -20}, S::kPanelSize);
  Engine::Object& ribbon = W::ImageNode(card, "Ribbon", S::PANEL_TITLE, {0, 545}, S::kTitleSize);
  W::TermNode(ribbon, "Title", Texts::HOW_TO_PLAY, {0, 14}, {600, 100}, W::Caption(60));

  constexpr float kFigure = 95;  // pixels to a rig's unit: a hero about 150 tall
  const Color good = Color::Hex(0x1E7A4E), bad = Color::Hex(0xC81D3A), character = Color::Hex(0x2A2238);
  const char* steps[] = {Texts::HOW_TO_DRAG, Texts::HOW_TO_MORE, Texts::HOW_TO_ITEMS, Texts::HOW_TO_ARCHERS};
  const float rowY[] = {330, 90, -150, -390};
  W::TextLook look = W::CardText(46);
  look.alignment = Engine::TextAlignment::Left;
  for (int i = 0; i < 4; ++i) {
    Engine::Object& row = W::Node(card, "Step" + std::to_string(i + 1), {0, rowY[i]}, {840, 220});
    Engine::Object& picture = W::Node(row, "Picture", {-250, 0}, {320, 220});
    W::TermNode(row, "Text", steps[i], {170, 0}, {480, 200}, look);
    switch (i) {
      case 0:  // the hero, taken by a finger and carried to the right
        W::Figure(picture, "Hero", W::LoadRig(world, "hero_fists"), {-80, -85}, kFigure, "up");
        W::ImageNode(picture, "Arrow", kHowToArrowRight, {60, 10}, {150, 34});
        W::ImageNode(picture, "Hand", S::HAND, {-40, -10}, {90, 120});
        break;
      case 1: {  // more power beats less
        W::Figure(picture, "Hero", W::LoadRig(world, "hero_fists"), {-80, -85}, kFigure, "idle");
        Badge(picture, "HeroPower", "12", {-80, 85}, character);
        Engine::UiSkeleton& enemy = W::Figure(picture, "Enemy", W::LoadRig(world, "enemy_brute"), {80, -85}, kFigure, "idle");
        enemy.gameObject().transform().setLocalScale({-1, 1, 1});  // facing the hero
        Badge(picture, "EnemyPower", "9", {80, 85}, character);
        break;
      }
      case 2:  // a potion that adds, a cursed gem that takes
        W::Figure(picture, "Potion", W::LoadRig(world, "item_potion"), {-80, -70}, kFigure, "idle");
        Badge(picture, "PotionPower", "+6", {-80, 60}, good);
        W::Figure(picture, "Gem", W::LoadRig(world, "item_gem"), {80, -70}, kFigure, "idle");
        Badge(picture, "GemPower", "-9", {80, 60}, bad);
        break;
      default:  // an archer's arrow flying at the hero
        W::Figure(picture, "Archer", W::LoadRig(world, "enemy_archer"), {90, -85}, kFigure, "idle")
            .gameObject()
            .transform()
            .setLocalScale({-1, 1, 1});
        W::Figure(picture, "Hero", W::LoadRig(world, "hero_fists"), {-100, -85}, kFigure, "idle");
        W::ImageNode(picture, "Arrow", kHowToArrow, {0, 0}, {120, 28});
        Badge(picture, "Shot", "-3", {-100, 85}, bad);
        break;
    }
  }

  Engine::Button& close = W::ButtonNode(card, "Close", S::CLOSE, {400, 530}, {110, 110});
  Engine::Ref<Engine::Object> panelRef(&panel);
  close.onClick.AddListener(panel, [panelRef] {
    if (panelRef) panelRef->SetActive(false);
  });
  panel.SetActive(false);
  return panel;
}

}  // namespace

Controller::Home* BuildHomeScene(Engine::World& world) {
  UiSprites::EnsureRegistered(world);
  world.BeginConstruction();
  Engine::Object& canvas = W::Canvas(world, "HomeCanvas", kHomeOrder);
  Controller::Home* home = canvas.AddComponent<Controller::Home>();

  Engine::Object& panel = W::Node(canvas, "HomePanel", {0, 0}, Engine::kReferenceResolution);
  home->homePanel = panel.AddComponent<Engine::CanvasGroup>();

  W::TextLook title = W::Caption(160);
  title.color = kTitleGold;
  title.outlineWidth = 16;
  W::TermNode(panel, "Title", Texts::GAME_TITLE, {0, 430}, {1040, 220}, title);

  Engine::Object& playPulse = W::Node(panel, "PlayPulse", {0, -430}, {560, 200});
  InvitingPulse(playPulse, 0.06f, 0.7f);
  home->playButton = &W::ButtonNode(playPulse, "PlayButton", S::BUTTON_GREEN, {0, 0}, {560, 200}, "", Texts::PLAY, 100);
  home->settingButton =
      &RoundWithCaption(panel, "SettingButton", S::ROUND_BLUE, S::ICON_GEAR, Texts::SETTINGS, {-340, -700});
  Engine::Button& howTo = RoundWithCaption(panel, "HowToButton", S::ROUND_PURPLE, "", Texts::HOW_TO_PLAY, {0, -700});
  W::LabelNode(howTo.gameObject(), "Mark", "?", {0, 6}, {120, 120}, W::Caption(96));
  home->howToButton = &howTo;
  home->mineButton = &RoundWithCaption(panel, "MineButton", S::ROUND_ORANGE, S::ICON_PICKAXE, Texts::MINE, {340, -700});
  // Settings and the mine keep to the screen's bottom corners inside its safe area, how-to-play
  // to its bottom edge between them, each as far from them as on a 9:16 screen.
  W::KeepToEdge(home->settingButton->gameObject(), {-1, -1});
  W::KeepToEdge(howTo.gameObject(), {0, -1});
  W::KeepToEdge(home->mineButton->gameObject(), {1, -1});

  // Said once, when a win reward left pending at the last close has been paid at this start.
  Engine::Object& notice = W::ImageNode(panel, "CreditNotice", S::PILL, {0, 190}, {860, 110});
  home->creditNotice = &W::TermNode(notice, "Text", Texts::REWARD_CREDITED, {0, 2}, {800, 90}, W::Caption(46));
  notice.SetActive(false);

  home->panelSetting = &BuildSettings(canvas);
  // Above the settings, which open it too.
  home->howToPanel = &BuildHowTo(canvas);

  home->panelMine = &BuildMinePanel(canvas, panel)->gameObject();

  world.EndConstruction();
  return home;
}

void RegisterHomeScene(Engine::World& world) {
  // The lambda refers to the world by reference, so the world must outlive its registration.
  world.scenes().Register(kHomeScene, [&world](Engine::Scene&) { BuildHomeScene(world); });
}

}  // namespace Content
