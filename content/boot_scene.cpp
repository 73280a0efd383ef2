/*
 * Builds the boot scene in code: a root manager, a loading screen, and a theme holding the
 * background and the header. Each builder creates its objects in the world, then hands pointers to
 * them to a controller component, which works the scene from there. BuildLoadingScreen can run
 * first on its own, and its result can be passed to BuildBootScene so the same screen is carried
 * on. Screen texts and sprites are registered before any widget uses them. Construction is
 * bracketed by BeginConstruction and EndConstruction, so components wake with their fields already
 * filled in.
 */
#include "content/boot_scene.h"

#include <memory>
#include <string>
#include <utility>

#include "content/texts.h"
#include "content/ui_sprites.h"
#include "content/ui_widgets.h"
#include "core/root_manager.h"
#include "platform/engine/sprite_library.h"
#include "platform/engine/tween_component.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/widget.h"
#include "screens/loading.h"
#include "screens/theme_manager.h"

namespace Content {
namespace {

namespace S = UiSprites;
namespace W = Widgets;
using Engine::Color;
using Engine::Vec2;

// Canvas sorting orders: the loading canvas has the highest, so it covers the header as well as
// the background, and content between -100 and 50 shows between those two.
constexpr int kBackgroundOrder = -100;
constexpr int kHeaderOrder = 50;
constexpr int kLoadingOrder = 100;
constexpr float kFadeSeconds = 0.5f;
constexpr int kProgressSteps = 5;
constexpr Engine::Vec2 kTop{0, 1};  // the header keeps to the top of the screen
const Color kGold = Color::Hex(0xFFD166);

// A loading bar that starts quickly, lingers in the middle and rushes to the end.
std::shared_ptr<const Engine::AnimationCurve> LoadingCurve() {
  // Each key pairs time with progress: the bar is at 0.45 after a quarter of the time, but gains
  // only 0.15 more by 0.6 of it.
  return std::make_shared<const Engine::AnimationCurve>(
      std::vector<Engine::CurveKey>{{0, 0}, {0.25f, 0.45f}, {0.6f, 0.6f}, {1, 1}});
}

// Registered once per world: a loader's screen made before the rest of the boot scene
// leaves nothing to register again.
void RegisterScreens(Engine::World& world) {
  // The splash sprite is the one marker checked and stands for the texts too, so adding it
  // elsewhere first would skip both registrations.
  if (Engine::SpriteLibrary::Of(world).Has(S::SPLASH)) return;
  Texts::RegisterEnglish(world);
  UiSprites::Register(world);
}

// Puts the controller on the screen's root and gives it the parts it drives. BuildBootScene calls
// this before its EndConstruction, so the fields are set by the time the controller wakes.
Controller::Loading* AttachLoading(const LoadingScreen& screen) {
  Controller::Loading* loading = screen.root->AddComponent<Controller::Loading>();
  loading->loading = screen.screen;
  loading->fillLoading = screen.fill;
  loading->curve = Engine::Easing(LoadingCurve());
  loading->color = screen.overlay;
  return loading;
}

Engine::Toggle& ProgressStep(Engine::Object& parent, int index) {
  const float spacing = 84;
  // Centres the row on its parent: with five steps, index 0 lands at -168, index 2 at 0 and index
  // 4 at 168, close to the ends of the 340 wide line behind them.
  const float x = (index - (kProgressSteps - 1) * 0.5f) * spacing;
  Engine::Object& node = W::ImageNode(parent, "Step" + std::to_string(index + 1), S::STEP_OFF, {x, 0}, S::kStepSize);
  Engine::Toggle* toggle = node.AddComponent<Engine::Toggle>();
  // It shows progress; the player does not switch it.
  toggle->interactable = false;
  // A toggle that is not interactable takes its disabled tint; white leaves the step's colours
  // unchanged.
  toggle->disabledTint = {1, 1, 1, 1};
  toggle->setGraphic(&W::ImageNode(node, "Lit", S::STEP_ON, {0, 0}, S::kStepSize));
  toggle->SetIsOnWithoutNotify(false);
  return *toggle;
}

Controller::ThemeManager* BuildTheme(Engine::World& world, const BootSettings& settings) {
  Engine::Object* root = world.CreateObject("ThemeManager");
  Controller::ThemeManager* theme = root->AddComponent<Controller::ThemeManager>();

  Engine::Object& background = W::Canvas(world, "Background", kBackgroundOrder, root);
  W::CoverScreen(W::ImageNode(background, "Landscape", S::HOME_BG, {0, 0}, Engine::kReferenceResolution));
  theme->bg = &background;

  Engine::Object& header = W::Canvas(world, "Header", kHeaderOrder, root);
  // The group sits on the header canvas itself, so it spans everything built under it below.
  theme->uiPanel = header.AddComponent<Engine::CanvasGroup>();

  Engine::Object& coins = W::KeepToEdge(W::ImageNode(header, "CoinPill", S::PILL, {-360, 860}, {300, 90}), kTop);
  W::ImageNode(coins, "Coin", S::COIN, {-104, 2}, {78, 78});
  theme->coinText = &W::LabelNode(coins, "CoinText", "0", {32, 4}, {200, 76}, W::Caption(48));

  theme->levelText = &W::TermNode(header, "LevelText", Texts::LEVEL_CAPTION, {20, 862}, {380, 100}, W::Caption(68));
  W::KeepToEdge(theme->levelText->gameObject(), kTop);

  Engine::Object& progress = W::KeepToEdge(W::Node(header, "LevelProgress", {0, 772}, {440, 70}), kTop);
  W::ImageNode(progress, "Line", S::DIM, {0, 0}, {340, 10}, {0, 0, 0, 0.4f});
  for (int i = 0; i < kProgressSteps; ++i) theme->levelProgress.emplace_back(&ProgressStep(progress, i));

  W::TextLook conditionLook = W::Caption(48);
  conditionLook.color = Color::Hex(0xFFF1B5);
  // On a plate of its own: a roof or its flag under the header never runs through the words.
  Engine::Object& plate = W::KeepToEdge(W::ImageNode(header, "ConditionPlate", S::PILL, {0, 696}, {640, 84}), kTop);
  theme->condition = &W::LabelNode(plate, "Condition", "", {0, 2}, {590, 70}, conditionLook);
  theme->conditionPlate = &plate;
  // Hidden while there is no condition to show; the label is the plate's child and goes with it.
  plate.SetActive(false);
  theme->conditions = Texts::ConditionTexts(world);

  Engine::Button& hide = W::ButtonNode(header, "HideUiButton", S::ROUND_PURPLE, {440, 862}, {110, 110}, S::ICON_EYE);
  W::KeepToEdge(hide.gameObject(), kTop);
  // Only recording builds carry the switch at all.
  hide.gameObject().SetActive(settings.marketing);
  // Set whatever the marketing flag says, so the theme gets a valid pointer even when the button
  // is inactive.
  theme->hideUiButton = &hide;
  return theme;
}

}  // namespace

LoadingScreen BuildLoadingScreen(Engine::World& world) {
  RegisterScreens(world);
  // Wakes once it is whole, with the overlay's tween already switched off.
  world.BeginConstruction();
  LoadingScreen made;
  made.root = world.CreateObject("Loading");
  Engine::Object& canvas = W::Canvas(world, "LoadingCanvas", kLoadingOrder, made.root);

  Engine::Object& screen =
      W::CoverScreen(W::ImageNode(canvas, "LoadingScreen", S::SPLASH, {0, 0}, Engine::kReferenceResolution));
  // Lets the splash catch pointer input, so touches do not fall through to the canvases
  // underneath.
  screen.GetComponent<Engine::Widget>()->raycastTarget = true;
  W::TermNode(screen, "Title", Texts::GAME_TITLE, {0, 420}, {1000, 200}, [] {
    W::TextLook look = W::Caption(150);
    look.color = kGold;
    return look;
  }());
  Engine::Object& back = W::ImageNode(screen, "Bar", S::BAR_BACK, {0, -560}, S::kBarSize);
  made.fill = &W::AddImage(W::Node(back, "Fill", {0, 0}, S::kBarSize), S::BAR_FILL);
  made.fill->SetFillAmount(0);
  W::TermNode(screen, "Caption", Texts::LOADING, {0, -650}, {700, 80}, W::Caption(48));

  // A sibling of the splash, not its child, so hiding the screen does not hide the overlay. It is
  // created later to draw on top, and starts fully transparent.
  Engine::Object& fade = W::ImageNode(canvas, "Fade", S::DIM, {0, 0}, W::kCoverSize, {0, 0, 0, 0});
  made.overlay = fade.AddComponent<Engine::ColorTween>();
  // Both ends share one near-black colour, so only the alpha moves, from 0 to 1 over kFadeSeconds.
  made.overlay->from = {0.02f, 0.02f, 0.06f, 0};
  made.overlay->to = {0.02f, 0.02f, 0.06f, 1};
  made.overlay->duration = kFadeSeconds;
  made.overlay->easing = Engine::Ease::InOutSine;
  made.overlay->setEnabled(false);
  made.screen = &screen;
  world.EndConstruction();
  return made;
}

BootObjects BuildBootScene(Engine::World& world, const BootSettings& settings, const std::vector<BootPart>& parts,
                           const LoadingScreen* shown) {
  RegisterScreens(world);

  // Everything wakes once the whole scene exists, with its settings in place.
  world.BeginConstruction();
  BootObjects made;
  Engine::Object* rootObject = world.CreateObject("RootManager");
  made.root = rootObject->AddComponent<Core::RootManager>();
  made.root->disEnableLog = settings.disEnableLog;
  made.root->isTestNotification = settings.isTestNotification;
  made.root->marketing = settings.marketing;
  // Without a screen already on show, one is built here, and its own construction bracket then
  // nests inside this one.
  made.loading = AttachLoading(shown ? *shown : BuildLoadingScreen(world));
  made.theme = BuildTheme(world, settings);
  // Parts run last but before anything wakes, so they can add to a scene whose root, loading
  // screen and theme already exist. Empty functions are skipped.
  for (const BootPart& part : parts)
    if (part) part(world);
  world.EndConstruction();
  return made;
}

void RegisterBootScene(Engine::World& world, BootSettings settings, std::vector<BootPart> parts) {
  // The builder runs later, when the scene is loaded, so it owns its settings and parts; the world
  // is held by reference and must outlive the registration.
  world.scenes().Register(kBootScene, [&world, settings, parts = std::move(parts)](Engine::Scene&) {
    BuildBootScene(world, settings, parts);
  });
}

}  // namespace Content
