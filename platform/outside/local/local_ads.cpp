/*
 * Shows house ads inside the game world: a rewarded video as an overlay and an app-open ad as a
 * card, both drawn from shapes built in code. For videos, Init starts a timer that makes one
 * ready, ShowRewardedVideo uses it up and builds the overlay, HouseVideoPlayer counts the time and
 * reports the reward, and CloseVideo removes the overlay and restarts the timer. For app-open ads,
 * Load hands over an ad object after a delay, and that object shows and closes its own card.
 * Delayed calls test a shared live token before touching their owner, which may be gone by then.
 */
#include "platform/outside/local/local_ads.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/services/main_thread.h"
#include "platform/engine/shape.h"
#include "platform/engine/sprite_library.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/ui_canvas.h"
#include "platform/engine/ui/widget.h"

namespace Engine {

// Keeps the house network's time: delayed readiness and loads ride on its delayed calls.
class HouseAdClock : public Component {};

// Plays a house video: the bar and the countdown follow game time, and the reward is earned
// when the time is up.
class HouseVideoPlayer : public Component {
 public:
  // A plain pointer that does not keep the network alive; Update follows it only after
  // networkAlive has confirmed that the network still exists.
  LocalAdMediation* network = nullptr;
  std::weak_ptr<LiveToken> networkAlive;
  float duration = 5;
  Ref<Image> bar;
  Ref<Label> countdown;
  Ref<Object> closeButton;
  Ref<Object> warning;  // the line that says closing now loses the reward

 protected:
  void Update() override {
    if (earned_) return;
    elapsed_ += world().time().deltaTime;
    // With a duration of 5, 2 seconds played fill 0.4 of the bar. A duration of 0 shows a full bar
    // at once instead of dividing by zero.
    if (Image* b = bar.get()) b->SetFillAmount(duration > 0 ? std::min(1.0f, elapsed_ / duration) : 1.0f);
    // Rounded up, so the countdown does not reach 0 before the reward does: 2.3 of 5 seconds leave
    // 2.7, shown as 3.
    int left = static_cast<int>(std::ceil(std::max(0.0f, duration - elapsed_)));
    if (elapsed_ < duration) {
      if (Label* c = countdown.get()) c->text = "Reward in " + std::to_string(left) + " s";
      return;
    }
    // Set before the reward is reported, and Update returns early from then on, so one overlay
    // earns one reward. The overlay itself stays until it is closed.
    earned_ = true;
    if (Label* c = countdown.get()) c->text = "Reward earned!";
    if (Object* w = warning.get()) w->SetActive(false);
    auto alive = networkAlive.lock();
    if (alive && alive->alive) network->Earn();
  }

 private:
  float elapsed_ = 0;
  bool earned_ = false;
};

namespace {

constexpr const char* kCover = "house_cover";
constexpr const char* kSky = "house_sky";
constexpr const char* kTower = "house_tower";
constexpr const char* kBarBack = "house_bar_back";
constexpr const char* kBarFill = "house_bar_fill";
constexpr const char* kClose = "house_close";
constexpr const char* kBadge = "house_badge";
constexpr const char* kCard = "house_card";
constexpr const char* kButton = "house_button";
constexpr const char* kDim = "house_dim";

const Color kNight = Color::Hex(0x111735);
const Color kDusk = Color::Hex(0x2B2364);
const Color kGold = Color::Hex(0xFFD166);
const Color kCoral = Color::Hex(0xFF7A59);
const Color kCream = Color::Hex(0xFFF4DA);
const Color kLavender = Color::Hex(0xB9B3F5);
// Larger than the 1080 x 1920 sky, reaching 960 units past it at each side and 540 above and
// below, so that screens of other proportions show no game at the edges.
constexpr Vec2 kCoverSize{3000, 3000};
constexpr float kPi = 3.14159265358979f;

using Shapes::Polygon;
using Shapes::RoundedRect;
using Shapes::Stroke;

Shape Dot(Vec2 center, float diameter, Color fill) {
  Shape s;
  s.kind = ShapeKind::Ellipse;
  s.center = center;
  s.size = {diameter, diameter};
  s.fill = fill;
  return s;
}

// Walks ten points 36 degrees apart, starting straight up at 90 degrees and alternating between
// the radii: even points are the five tips, odd ones the notches between them.
Shape Star(Vec2 center, float outer, float inner, Color fill) {
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 == 0 ? outer : inner;
    float t = kPi / 2 + i * kPi / 5;
    points.push_back({center.x + r * std::cos(t), center.y + r * std::sin(t)});
  }
  return Polygon(std::move(points), fill);
}

// A tower of floors with lit windows under a coral spire, and the hero leaping off its top.
Drawing TowerDrawing() {
  // Coordinates run from the drawing's centre with y upwards, so this one spans -500 to 500 in
  // height. Shapes are listed back to front.
  Drawing d{kTower, {}, {460, 1000}};
  const Color floors[] = {Color::Hex(0x5B4BD6), Color::Hex(0x7A6AF0)};
  for (int i = 0; i < 6; ++i) {
    // Floor centres run from -430 to 210. Floors 116 high at a step of 128 leave gaps of 12, and
    // the top floor ends at 268, again 12 below the spire's base at 280.
    float y = -430 + i * 128.0f;
    d.shapes.push_back(RoundedRect({0, y}, {360, 116}, 18, floors[i % 2], Color::Hex(0x3A2C9A), 5));
    for (float x : {-100.0f, 0.0f, 100.0f}) d.shapes.push_back(RoundedRect({x, y}, {44, 56}, 8, kGold));
  }
  d.shapes.push_back(Polygon({{-190, 280}, {190, 280}, {0, 430}}, kCoral, Color::Hex(0xC24E33), 5));
  d.shapes.push_back(Stroke({0, 430}, {0, 490}, 8, kCream));
  d.shapes.push_back(Polygon({{4, 490}, {70, 470}, {4, 450}}, kGold));
  // The hero mid-leap: body, head and a trail of sparks.
  d.shapes.push_back(RoundedRect({150, 380}, {46, 64}, 16, Color::Hex(0x3DDC97)));
  d.shapes.push_back(Dot({150, 432}, 40, kCream));
  d.shapes.push_back(Star({200, 470}, 18, 8, kGold));
  d.shapes.push_back(Star({100, 330}, 12, 5, kGold));
  return d;
}

Drawing SkyDrawing() {
  Drawing d{kSky, {}, {1080, 1920}};
  d.shapes.push_back(RoundedRect({0, 0}, {1080, 1920}, 0, kNight));
  d.shapes.push_back(RoundedRect({0, -560}, {1080, 800}, 0, kDusk));
  d.shapes.push_back(Dot({0, -980}, 1600, Color::Hex(0x3B2F80)));
  const Vec2 stars[] = {{-420, 820}, {-250, 610}, {330, 760}, {470, 430}, {-470, 330}, {120, 880}, {-330, 450}};
  for (Vec2 p : stars) d.shapes.push_back(Dot(p, 10, {1, 1, 1, 0.8f}));
  d.shapes.push_back(Star({400, 250}, 16, 7, {1, 1, 1, 0.7f}));
  return d;
}

Drawing CloseDrawing() {
  Drawing d{kClose, {}, {110, 110}};
  d.shapes.push_back(Dot({0, 0}, 110, {0, 0, 0, 0.5f}));
  d.shapes.push_back(Stroke({-22, -22}, {22, 22}, 12, {1, 1, 1, 1}));
  d.shapes.push_back(Stroke({-22, 22}, {22, -22}, 12, {1, 1, 1, 1}));
  return d;
}

void RegisterDrawings(World& world) {
  SpriteLibrary& library = SpriteLibrary::Of(world);
  // The tower stands for the whole set, since all the drawings are added together. Both kinds of
  // ad call this before building, and whichever comes later returns here.
  if (library.Has(kTower)) return;
  library.Add({kCover, {RoundedRect({0, 0}, {100, 100}, 0, kNight)}, {100, 100}});
  library.Add(SkyDrawing());
  library.Add(TowerDrawing());
  library.Add({kBarBack, {RoundedRect({0, 0}, {760, 40}, 20, Color::Hex(0x2E3466))}, {760, 40}});
  library.Add({kBarFill, {RoundedRect({0, 0}, {760, 40}, 20, kGold)}, {760, 40}});
  library.Add(CloseDrawing());
  library.Add({kBadge, {RoundedRect({0, 0}, {150, 60}, 30, kGold)}, {150, 60}});
  library.Add({kCard, {RoundedRect({0, 0}, {900, 1360}, 56, kNight, kGold, 6)}, {900, 1360}});
  // Left white so that the image using it can choose the colour, as the app-open card does for its
  // play button.
  library.Add({kButton, {RoundedRect({0, 0}, {480, 140}, 70, {1, 1, 1, 1})}, {480, 140}});
  library.Add({kDim, {RoundedRect({0, 0}, {100, 100}, 0, {0, 0, 0, 0.7f})}, {100, 100}});
}

// The position is relative to the parent, so what is placed on a card or badge is measured from
// that object's centre, not from the screen's.
Object& Node(World& world, Object& parent, const std::string& name, Vec2 at, Vec2 size) {
  Object* node = world.CreateObject(name, &parent);
  node->transform().setLocalPosition({at.x, at.y, 0});
  node->AddComponent<Widget>()->size = size;
  return *node;
}

Image& Picture(World& world, Object& parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size) {
  Image* image = Node(world, parent, name, at, size).AddComponent<Image>();
  image->sprite = sprite;
  return *image;
}

Label& Text(World& world, Object& parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size,
            float fontSize, Color color, bool bold = false) {
  Label* label = Node(world, parent, name, at, size).AddComponent<Label>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->bold = bold;
  return *label;
}

Label& Headline(World& world, Object& parent, Vec2 at, float fontSize) {
  Label& title = Text(world, parent, "Title", "SPIRELEAP", at, {1000, 170}, fontSize, kGold, true);
  title.outlineColor = Color::Hex(0x5A2A12);
  title.outlineWidth = 6;
  return title;
}

// The "AD" mark every house ad carries in its top-left corner.
void AdBadge(World& world, Object& parent, Vec2 at, const std::string& caption) {
  Object& badge = Picture(world, parent, "AdBadge", kBadge, at, {150, 60}).gameObject();
  Text(world, badge, "Mark", "AD", {0, 0}, {150, 60}, 36, kNight, true);
  // A child of the parent, not of the badge. Centred 210 to the right and 260 wide, it starts 80
  // from the badge's centre, 5 past the badge's edge at 75.
  Text(world, parent, "AdCaption", caption, {at.x + 210, at.y}, {260, 60}, 32, kLavender);
}

// Gives each ad a canvas of its own, separate from the game's screens. The sort orders put the
// app-open card, at 650, over a rewarded video at 600.
Object& ScreenRoot(World& world, const char* name, int sortOrder) {
  Object* root = world.CreateObject(name);
  // A scene change under an ad must not take it away before it is closed.
  world.DontDestroyOnLoad(root);
  root->AddComponent<UiCanvas>()->sortOrder = sortOrder;
  return *root;
}

}  // namespace

// ---- rewarded video ----

LocalAdMediation::LocalAdMediation(World& world, HouseAdSettings settings)
    : world_(world), settings_(std::move(settings)), alive_(std::make_shared<LiveToken>()) {}

// Clearing the flag matters even though the token is shared: a posted callback may hold a strong
// reference that outlives this object, and the flag is then what stops it from using the dead
// pointer.
LocalAdMediation::~LocalAdMediation() { alive_->alive = false; }

// Created on first use. The host survives scene changes, because destroying it would take the
// pending delayed calls along and no further video would become ready.
HouseAdClock& LocalAdMediation::Clock() {
  if (!clock_) {
    Object* host = world_.CreateObject("HouseAdNetwork");
    world_.DontDestroyOnLoad(host);
    clock_ = host->AddComponent<HouseAdClock>();
  }
  return *clock_;
}

void LocalAdMediation::SetClientSideCallbacks(bool on) {
  Log::Info(on ? "House ads: client-side callbacks on" : "House ads: client-side callbacks off");
}

void LocalAdMediation::ValidateIntegration() { Log::Info("House ads: integration is local, nothing to check"); }

void LocalAdMediation::SetMetaData(const std::string& key, const std::string& value) {
  Log::Info("House ads: metadata " + key + " = " + value);
}

void LocalAdMediation::Init(const std::string& appKey) {
  Log::Info(appKey.empty() ? "House ads: started without an app key (local mode)"
                           : "House ads: started, app key set (local mode)");
  // A repeated Init is logged but starts no second timer, which could mark a video ready ahead of
  // its time.
  if (started_) return;
  started_ = true;
  ScheduleReady();
}

void LocalAdMediation::SetConsent(bool consent) {
  Log::Info(consent ? "House ads: consent given" : "House ads: consent withheld");
}

void LocalAdMediation::SetNetworkStateTracking(bool on) {
  Log::Info(on ? "House ads: network state tracking on" : "House ads: network state tracking off");
}

// Carries the placement of the latest show request, so it is empty in the first ready event and
// names the previous placement in later ones.
AdInfo LocalAdMediation::Info() const { return {kNetwork, kAdUnit, placement_, "spireleap_house_video"}; }

// Runs after the first Init and after each close, and the wait is in game time. The callback holds
// the token weakly and gives up if the network is gone.
void LocalAdMediation::ScheduleReady() {
  std::weak_ptr<LiveToken> alive = alive_;
  Clock().Invoke(
      [this, alive] {
        auto token = alive.lock();
        if (!token || !token->alive) return;
        // Set before the event, so a listener can show the video straight from its handler.
        ready_ = true;
        rewardedVideoAvailable.Raise(Info());
      },
      settings_.readySeconds);
}

void LocalAdMediation::ShowRewardedVideo(const std::string& placement) {
  placement_ = placement.empty() ? kDefaultPlacement : placement;
  if (!IsRewardedVideoAvailable()) {
    // Posted instead of raised here, so the caller gets control back before it hears of the
    // failure. This lambda holds the token itself, so testing the flag is enough.
    MainThreadDispatcher::Of(world_).Post([this, alive = alive_] {
      if (alive->alive) rewardedVideoShowFailed.Raise(ServiceError{509, "No house video ready"}, Info());
    });
    return;
  }
  // The ready video is used up before any event goes out, so a listener that asks again during the
  // unavailable event is told there is none.
  ready_ = false;
  rewardedVideoUnavailable.Raise();
  RegisterDrawings(world_);

  Object& root = ScreenRoot(world_, kOverlayName, kOverlaySortOrder);
  Object& cover = Picture(world_, root, "Cover", kCover, {0, 0}, kCoverSize).gameObject();
  // Makes the cover take the touches that miss the close button, which would otherwise reach the
  // game underneath.
  cover.GetComponent<Widget>()->raycastTarget = true;
  Picture(world_, root, "Sky", kSky, {0, 0}, {1080, 1920});
  AdBadge(world_, root, {-430, 880}, "House ad");
  Headline(world_, root, {0, 640}, 150);
  Text(world_, root, "Tagline", "Climb every tower. Outsmart every floor.", {0, 520}, {1000, 70}, 46, kCream);
  Picture(world_, root, "Tower", kTower, {0, -40}, {460, 1000});
  Text(world_, root, "Pitch", "Only the strongest leap wins.", {0, -610}, {1000, 70}, 44, kLavender);
  Picture(world_, root, "BarBack", kBarBack, {0, -720}, {760, 40});
  Image& bar = Picture(world_, root, "BarFill", kBarFill, {0, -720}, {760, 40});
  // Emptied here because the player first sets the fill in its own Update; until then the bar
  // would appear full.
  bar.SetFillAmount(0);
  Label& countdown = Text(world_, root, "Countdown", "", {0, -800}, {900, 70}, 50, kCream, true);

  Object& close = Picture(world_, root, "Close", kClose, {440, 860}, {110, 110}).gameObject();
  std::weak_ptr<LiveToken> alive = alive_;
  // Shared by the close button and the back key. Pressing both does no harm, since CloseVideo
  // returns when the overlay is already gone.
  auto closeIfAlive = [this, alive] {
    auto token = alive.lock();
    if (token && token->alive) CloseVideo();
  };
  close.AddComponent<Button>()->onClick.AddListener(root, closeIfAlive);
  // The back key closes it too, as a phone's back button closes a network's video.
  world_.Context<InputSystem>().OnBack(root, closeIfAlive);
  // Sits left of the close button: centred at 135 and 460 wide it ends at 365, leaving 20 before
  // the button's edge at 385. The player hides it once the reward is earned.
  Label& warning = Text(world_, root, "Warning", "Close now and the reward is lost", {135, 860}, {460, 60}, 28, kCream);

  HouseVideoPlayer* player = root.AddComponent<HouseVideoPlayer>();
  player->network = this;
  player->networkAlive = alive_;
  player->duration = settings_.rewardedSeconds;
  player->bar = &bar;
  player->countdown = &countdown;
  player->closeButton = &close;
  player->warning = &warning.gameObject();
  // Recorded before the events below, so a listener that calls CloseVideo or asks for availability
  // already finds the overlay.
  overlay_ = &root;

  rewardedVideoOpened.Raise(Info());
  impressionDataReady.Raise(
      ImpressionData{settings_.rewardedRevenueUsd, kNetwork, kAdUnit, placement_, "spireleap_house_video"});
}

void LocalAdMediation::Earn() { rewardedVideoRewarded.Raise(RewardPlacement{placement_, "Reward", 1}, Info()); }

// Serves the close button, the back key and outside callers alike. Without an open overlay it does
// nothing, so a second call raises no second closed event and starts no extra timer.
void LocalAdMediation::CloseVideo() {
  Object* open = overlay_.get();
  if (!open) return;
  world_.Destroy(open);
  // Cleared before the event so that listeners find no overlay. The wait for the next video starts
  // after they have run, which makes it count from the close, not from the show.
  overlay_.reset();
  rewardedVideoClosed.Raise(Info());
  ScheduleReady();
}

// ---- app-open ad ----

namespace {

// An ad on screen lives as long as its card, whoever else lets go of it: closing the card, or
// the world's end taking the card with it, lets the ad go.
class CardKeepsAd : public Component {
 public:
  // Typed as const void because the card merely holds the ad and does not use it; the shared_ptr
  // still destroys it as the right type.
  std::shared_ptr<const void> ad;
};

}  // namespace

void LocalAppOpenAd::Show() {
  if (shown_) {
    // Held weakly, so a pending failure report does not keep alive an ad that the game has
    // dropped.
    std::weak_ptr<LocalAppOpenAd> self = weak_from_this();
    MainThreadDispatcher::Of(world_).Post([self] {
      if (auto ad = self.lock()) ad->failedToShow.Raise(ServiceError{1, "This ad has already been shown"});
    });
    return;
  }
  // Set before any event, so a Show called from a listener takes the failure path instead of
  // building a second card.
  shown_ = true;
  RegisterDrawings(world_);

  Object& root = ScreenRoot(world_, kCardName, kCardSortOrder);
  // shared_from_this needs the ad to be owned by a shared_ptr already, as the ones Load hands out
  // are.
  root.AddComponent<CardKeepsAd>()->ad = shared_from_this();
  Object& dim = Picture(world_, root, "Dim", kDim, {0, 0}, kCoverSize).gameObject();
  dim.GetComponent<Widget>()->raycastTarget = true;
  Object& card = Picture(world_, root, "Card", kCard, {0, 0}, {900, 1360}).gameObject();
  AdBadge(world_, card, {-330, 610}, "House ad");
  Text(world_, card, "Welcome", firstStart_ ? "Welcome to" : "Welcome back to", {0, 470}, {800, 70}, 48, kCream);
  Headline(world_, card, {0, 370}, 130);
  // The same tower at 0.7 of its size: 460 x 1000 becomes 322 x 700, which keeps its proportions.
  Picture(world_, card, "Tower", kTower, {0, -60}, {322, 700});
  Text(world_, card, "Pitch", "A new spire is waiting. Ready to leap?", {0, -450}, {820, 70}, 40, kLavender);

  std::weak_ptr<LocalAppOpenAd> self = weak_from_this();
  // A weak reference is enough here, because the card that carries these buttons already keeps the
  // ad alive.
  auto close = [self] {
    if (auto ad = self.lock()) ad->Close();
  };
  Image& play = Picture(world_, card, "Play", kButton, {0, -570}, {480, 140});
  play.color = Color::Hex(0x3DDC97);
  Text(world_, play.gameObject(), "Caption", "Play now", {0, 0}, {480, 140}, 56, kNight, true);
  // "Play now" runs the same close as the cross: the game is already running beneath the card, so
  // there is nothing else to open.
  play.gameObject().AddComponent<Button>()->onClick.AddListener(root, close);
  Object& x = Picture(world_, card, "Close", kClose, {390, 620}, {110, 110}).gameObject();
  x.AddComponent<Button>()->onClick.AddListener(root, close);
  card_ = &root;

  // The card is in place and recorded before the events start, so a listener may close it from
  // here. Revenue is in millionths of the currency: the default 5000 is 0.005 USD.
  opened.Raise();
  impressionRecorded.Raise();
  paid.Raise(AdValue{settings_.appOpenRevenueMicros, settings_.appOpenCurrency});
}

void LocalAppOpenAd::Close() {
  Object* open = card_.get();
  if (!open) return;
  auto keep = shared_from_this();  // the game may let go of this ad while it hears the close
  // Destroying the card releases the ad it held, which may have been the last reference besides
  // keep; closed is still raised on a living object.
  world_.Destroy(open);
  card_.reset();
  closed.Raise();
}

LocalAppOpenAds::LocalAppOpenAds(World& world, HouseAdSettings settings)
    : world_(world), settings_(std::move(settings)), alive_(std::make_shared<LiveToken>()) {}

LocalAppOpenAds::~LocalAppOpenAds() { alive_->alive = false; }

HouseAdClock& LocalAppOpenAds::Clock() {
  if (!clock_) {
    Object* host = world_.CreateObject("HouseAppOpenAds");
    world_.DontDestroyOnLoad(host);
    clock_ = host->AddComponent<HouseAdClock>();
  }
  return *clock_;
}

void LocalAppOpenAds::SetAppPauseOnFullScreenAd(bool on) {
  Log::Info(on ? "House app-open ads: the game pauses under an ad" : "House app-open ads: no pause under an ad");
}

// The completion is posted even though there is nothing to set up, so callers see the same order
// as with a real network: Initialize returns first. An empty completion is accepted.
void LocalAppOpenAds::Initialize(std::function<void()> completion) {
  MainThreadDispatcher::Of(world_).Post([alive = alive_, completion = std::move(completion)] {
    if (alive->alive && completion) completion();
  });
}

// Reports through completion, which must be callable, with either an error or an ad and not before
// Load has returned. The orientation is ignored, as the card has a single layout.
void LocalAppOpenAds::Load(const std::string& adUnitId, ScreenOrientation,
                           std::function<void(const AppOpenLoad&)> completion) {
  Log::Info(adUnitId.empty() ? "House app-open ads: loading without an ad unit id (local mode)"
                             : "House app-open ads: loading for the configured ad unit");
  // Reachability is checked when the load starts; a connection lost during the delay does not fail
  // it.
  if (world_.app().reachability == Reachability::NotReachable) {
    MainThreadDispatcher::Of(world_).Post([alive = alive_, completion = std::move(completion)] {
      if (alive->alive) completion(AppOpenLoad{ServiceError{2, "Network unreachable"}, nullptr});
    });
    return;
  }
  std::weak_ptr<LiveToken> alive = alive_;
  Clock().Invoke(
      [this, alive, completion = std::move(completion)] {
        auto token = alive.lock();
        if (!token || !token->alive) return;
        // firstStart is read when the delay ends, so setting it after Load still counts. The ad
        // gets its own copy of the settings and can outlive this loader, but not the world it
        // refers to.
        completion(AppOpenLoad{std::nullopt, std::make_shared<LocalAppOpenAd>(world_, settings_, firstStart)});
      },
      settings_.appOpenLoadSeconds);
}

}  // namespace Engine
