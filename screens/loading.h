// The run-wide loader: fills the boot bar into the home scene (waiting on the ad layer when it
// must) and performs every later scene change, behind the loading bar or the fade overlay.
#pragma once

#include <functional>
#include <memory>

#include "core/singleton.h"
#include "platform/engine/easing.h"
#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/tween_component.h"
#include "platform/engine/ui/image.h"

namespace Controller {

class Loading : public Core::DontDestroy<Loading> {
 public:
  static constexpr const char* kHomeScene = "UI";
  static constexpr const char* kGameScene = "Game";

  Engine::Ref<Engine::Object> loading;       // the loading screen: background and bar
  Engine::Ref<Engine::Image> fillLoading;    // the bar; fill 0 is empty, 1 is full
  Engine::Easing curve;                      // easing of the bar in ordinary scene loads
  Engine::Ref<Engine::ColorTween> color;     // the fade overlay: forward covers, reverse uncovers
  std::shared_ptr<Engine::SceneLoad> scene;  // the boot-time load of the home scene
  bool isDone = false;                       // the scene change's loading animation has finished
  Engine::RoutineHandle cache;               // the scene change now running
  // Coins of a win reward left pending when the app last closed, credited at this start; the
  // home screen says so once and clears it.
  int creditedAtStart = 0;
  bool activeMine = false;                   // the home screen opens the mine once, then clears it
  // Whether the first update starts the boot bar into the home scene. The simulator and tests
  // that go straight to a level switch it off.
  bool bootOnStart = true;

  // Whether the boot bar is running (from the start of the boot load until it has finished).
  bool BootBarRunning() const { return bootBarRunning_; }

  // gamePlay true loads "Game", false "UI"; fade picks the overlay over the bar. onComplete
  // runs at the moment the new scene is allowed to activate.
  void Load(bool fade, bool gamePlay, std::function<void()> onComplete = nullptr);
  void LoadScene(bool fade, bool gamePlay, std::function<void()> onComplete = nullptr);
  // The game scene behind the fade: the next level and a replay alike.
  void LoadActiveScene();
  // Resumes the boot bar after `delay` seconds; does nothing once the boot has finished.
  void ResumeBootBar(float delay);

 protected:
  void Init() override;
  void Start() override;

 private:
  // Keeps the flag the ad layer reads beside the loader's own.
  void SetBootRunning(bool running);
  // Resumes the boot bar once it has come to its pause.
  Engine::Routine GoOnAtThePause();
  // Loads the home scene behind the boot bar, which fills to its pause.
  void StartBootBar();
  void OnBootBarPaused();
  // Lets the boot go on by itself when the ad layer, which was to resume it, has shown nothing
  // and said nothing for a while (one of its services never answered).
  Engine::Routine WaitOnTheAdLayer();
  Engine::Routine LoadRoutine(bool fade, bool gamePlay, std::function<void()> onComplete);
  Engine::Object* BarObject() const;

  bool bootBarRunning_ = false;
  int resumes_ = 0;  // ResumeBootBar calls while the boot bar ran
  Engine::RoutineHandle goOnAtThePause_;
};

}  // namespace Controller
