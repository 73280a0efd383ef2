#include "screens/loading.h"

#include <string>
#include <utility>

#include "core/game_data.h"
#include "core/game_events.h"
#include "core/game_utils.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/localization.h"
#include "services/ads_manager.h"

namespace Controller {
namespace {
constexpr int kFrameRate = 60;
constexpr const char* kLanguage = "English";

// The boot bar: to 0.6 while the home scene loads, to 0.8 once the ad layer lets it go, then
// full after the home scene has taken over.
constexpr float kBootFirstFill = 0.6f, kBootFirstDelay = 1.5f, kBootFirstDuration = 2.0f;
constexpr float kBootSecondFill = 0.8f, kBootSecondDuration = 0.5f;
constexpr float kBootLastDelay = 1.0f, kBootLastDuration = 0.25f;
// Waiting on the start-up app-open ad when consent is already there.
constexpr float kConsentedAdPause = 2.0f;
// How long the bar waits at its pause on an ad layer that has nothing on screen and has not
// resumed it. Its own steps answer in a second or two; a consent form or an app-open ad on
// screen is the player's to close and stops the clock.
constexpr float kAdLayerPatience = 10.0f;

// Ordinary scene changes.
constexpr float kBarDelay = 1.0f, kBarDuration = 1.0f;
constexpr float kSceneHeldProgress = 0.9f;
constexpr float kAfterActivation = 0.25f;
}  // namespace

void Loading::Init() {
  // A second copy is already on its way out; the run keeps the first one's settings.
  if (gameObject().destroying()) return;
  world().time().targetFrameRate = kFrameRate;
  Core::GameEvents::Of(world()).OnBootAdsSettled.Add(*this, [this](bool atThePause) {
    if (!atThePause) {
      ResumeBootBar(0);
    } else if (bootBarRunning_ && !goOnAtThePause_.IsRunning()) {
      goOnAtThePause_ = StartRoutine(GoOnAtThePause());
    }
  });
  // A win reward left pending when the app closed on the win panel is paid now; home says so.
  creditedAtStart = Data::GameData::Of(world()).CreditPendingWinReward();
}

void Loading::SetBootRunning(bool running) {
  bootBarRunning_ = running;
  Core::GameEvents::Of(world()).bootBarRunning = running;
}

Engine::Routine Loading::GoOnAtThePause() {
  // The bar pauses when its fill stops moving while the boot is still on; any segment that
  // is moving or waiting to move is the loader's own.
  while (bootBarRunning_) {
    Engine::Image* bar = fillLoading.get();
    if (!bar || !Engine::Tween::IsTweening(bar->gameObject(), Engine::TweenKind::Fill)) {
      Engine::Log::Info("Ad layer has nothing more to show at start-up; the boot goes on");
      ResumeBootBar(0);
      co_return;
    }
    co_await Engine::NextFrame{};
  }
}

void Loading::Start() {
  Engine::Localization::Of(world()).SetCurrentLanguage(kLanguage);
  if (bootOnStart) {
    StartBootBar();
  } else if (Engine::Object* screen = loading.get()) {
    screen->SetActive(false);
  }
}

Engine::Object* Loading::BarObject() const {
  Engine::Image* bar = fillLoading.get();
  return bar ? &bar->gameObject() : nullptr;
}

void Loading::StartBootBar() {
  SetBootRunning(true);
  scene = world().scenes().LoadSceneAsync(kHomeScene);
  scene->allowSceneActivation = false;
  Engine::Object* bar = BarObject();
  if (!bar) {
    Engine::Log::Error("The loader has no bar; the boot goes on without one");
    OnBootBarPaused();
    return;
  }
  Engine::Ref<Loading> self(this);
  Engine::Tween::FillTo(*bar, kBootFirstFill, kBootFirstDuration).SetDelay(kBootFirstDelay).OnComplete([self] {
    if (self) self->OnBootBarPaused();
  });
}

void Loading::OnBootBarPaused() {
  if (!Core::GameUtils::IsConnectionNetwork(world())) {
    ResumeBootBar(0);
    return;
  }
  Services::AdsManager* ads = Services::AdsManager::In(world());
  // Without an ad layer nobody would ever resume the bar.
  if (!ads) {
    ResumeBootBar(0);
    return;
  }
  if (ads->IsCmpConsent()) {
    if (ads->appOpenAdManager) ads->ShowAdIfAvailable();
    ResumeBootBar(kConsentedAdPause);
    return;
  }
  // Otherwise the consent step runs, and the ad layer resumes the bar when its start-up ad
  // has closed or has finally failed to load.
  StartRoutine(WaitOnTheAdLayer());
}

Engine::Routine Loading::WaitOnTheAdLayer() {
  const int resumesBefore = resumes_;
  float quiet = 0;
  while (bootBarRunning_ && resumes_ == resumesBefore) {
    Services::AdsManager* ads = Services::AdsManager::In(world());
    quiet = ads && ads->HoldsTheScreen() ? 0 : quiet + world().time().deltaTime;
    if (quiet >= kAdLayerPatience) {
      Engine::Log::Warning("The ad layer has not answered for " + std::to_string(static_cast<int>(kAdLayerPatience)) +
                           " s; the boot goes on without it");
      ResumeBootBar(0);
      co_return;
    }
    co_await Engine::NextFrame{};
  }
}

void Loading::ResumeBootBar(float delay) {
  if (!bootBarRunning_) return;
  ++resumes_;
  Engine::Log::Debug("Load Call Back");
  Engine::Ref<Loading> self(this);
  auto finish = [self] {
    if (!self) return;
    if (Engine::Image* bar = self->fillLoading.get()) bar->SetFillAmount(0);
    if (Engine::Object* screen = self->loading.get()) screen->SetActive(false);
    self->SetBootRunning(false);
  };
  auto activate = [self, finish] {
    if (!self) return;
    if (self->scene) self->scene->allowSceneActivation = true;
    Engine::Object* bar = self->BarObject();
    if (!bar) {
      finish();
      return;
    }
    Engine::Tween::FillTo(*bar, 1.0f, kBootLastDuration).SetDelay(kBootLastDelay).OnComplete(finish);
  };
  Engine::Object* bar = BarObject();
  if (!bar) {
    activate();
    return;
  }
  Engine::Tween::FillTo(*bar, kBootSecondFill, kBootSecondDuration).SetDelay(delay).OnComplete(activate);
}

void Loading::Load(bool fade, bool gamePlay, std::function<void()> onComplete) {
  cache = StartRoutine(LoadRoutine(fade, gamePlay, std::move(onComplete)));
}

void Loading::LoadScene(bool fade, bool gamePlay, std::function<void()> onComplete) {
  Load(fade, gamePlay, std::move(onComplete));
}

void Loading::LoadActiveScene() { Load(true, true, nullptr); }

Engine::Routine Loading::LoadRoutine(bool fade, bool gamePlay, std::function<void()> onComplete) {
  std::shared_ptr<Engine::SceneLoad> target = world().scenes().LoadSceneAsync(gamePlay ? kGameScene : kHomeScene);
  target->allowSceneActivation = false;
  isDone = false;

  if (fade) {
    Engine::Log::Debug("Fade");
    if (Engine::ColorTween* overlay = color.get()) overlay->PlayForward();
    co_await Engine::WaitForSeconds(0.5f);
    isDone = true;
  } else {
    if (Engine::Object* screen = loading.get()) screen->SetActive(true);
    if (Engine::Object* bar = BarObject()) {
      Engine::Ref<Loading> self(this);
      Engine::Tween::FillTo(*bar, 1.0f, kBarDuration).SetDelay(kBarDelay).SetEase(curve).OnComplete([self] {
        if (self) self->isDone = true;
      });
    } else {
      isDone = true;
    }
    Engine::Log::Debug("Load");
  }

  while (target->progress() < kSceneHeldProgress || !isDone) co_await Engine::NextFrame{};

  target->allowSceneActivation = true;
  if (onComplete) onComplete();
  co_await Engine::WaitForSeconds(kAfterActivation);

  if (fade) {
    if (Engine::ColorTween* overlay = color.get()) overlay->PlayReverse();
    co_await Engine::WaitForSeconds(0.5f);
    if (Engine::ColorTween* overlay = color.get()) {
      // The wait can end in the very frame the reverse would have, just before it: finish it
      // by hand so the screen is left fully uncovered.
      overlay->SetTweenFactor(0);
      overlay->setEnabled(false);
    }
  } else {
    if (Engine::Object* screen = loading.get()) screen->SetActive(false);
    if (Engine::Image* bar = fillLoading.get()) bar->SetFillAmount(0);
  }
}

}  // namespace Controller
