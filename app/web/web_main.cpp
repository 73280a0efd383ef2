// The game in a page: the same session the desktop's `play` starts (stores, levels, services,
// scenes, the boot bar into the home screen) in the page's WebGL canvas. The page's script
// asks the game about itself through spireleap_hook (its test reads the saved level and the
// panel shown from there, and where to touch).
#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/game_session.h"
#include "board/floor.h"
#include "board/tower.h"
#include "characters/game_manager.h"
#include "characters/player.h"
#include "core/game_data.h"
#include "platform/engine/camera.h"
#include "platform/engine/render.h"
#include "platform/outside/local/local_ads.h"
#include "platform/engine/log.h"
#include "platform/engine/services/services.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/widget.h"
#include "platform/backends/web/web_console.h"
#include "platform/backends/web/web_page_image.h"
#include "platform/backends/web/web_runner.h"
#include "screens/loading.h"
#include "screens/panel_lose.h"
#include "screens/panel_win.h"
#include "screens/ui.h"

namespace {

std::unique_ptr<App::GameSession> game;
std::unique_ptr<Engine::WebRunner> runner;
bool booted = false;  // the start's steps have all run

// The boot bar's fill is drawn by the page over the canvas while it runs: the loading screen
// under it is drawn once instead of at every step of the bar.
std::unique_ptr<Engine::PageImage> bootBar;
bool FollowBootBar() {
  if (!bootBar) return false;
  auto* loader = game->world().FindObjectOfType<Controller::Loading>();
  if (loader && !loader->BootBarRunning() && booted) {
    const bool changed = bootBar->Follow(game->world(), nullptr, *runner);
    bootBar.reset();  // the boot is over: the bar is the canvas's again
    return changed;
  }
  return bootBar->Follow(game->world(), loader ? loader->fillLoading.get() : nullptr, *runner);
}

bool Shown(const Engine::Object* o) { return o && o->activeInHierarchy(); }

std::string ShownPanel() {
  auto* ui = Controller::UI::In(game->world());
  if (!ui) return "";
  if (Shown(ui->panelComingSoon.get())) return "coming_soon";
  if (ui->panelWin && Shown(&ui->panelWin->gameObject())) return "win";
  if (ui->panelLose && Shown(&ui->panelLose->gameObject())) return "lose";
  return "";
}

// The board's state, as the simulator names it.
std::string State() {
  auto* manager = Character::GameManager::In(game->world());
  std::string panel = ShownPanel();
  if (panel == "coming_soon") return panel;
  if (manager && manager->isWin) return "won";
  if (panel == "lose") return "lost";
  if (manager && manager->player && manager->player->CanDrag()) return "ready";
  return manager ? "busy" : "";
}

// Whether the loading screen (the boot bar, or a scene change's) covers the game.
bool Loading() {
  auto* loader = game->world().FindObjectOfType<Controller::Loading>();
  return loader && Shown(loader->loading.get());
}

nlohmann::json Point(Engine::Vec2 page) { return {{"x", page.x}, {"y", page.y}}; }

// A world point in CSS pixels of the page's canvas, through the main camera.
nlohmann::json WorldPoint(Engine::Vec3 world) {
  Engine::World& w = game->world();
  Engine::Camera* cam = Engine::Camera::main(w);
  if (!cam || cam->orthographicSize <= 0) return nullptr;
  return Point(runner->ScreenToPage(Engine::WorldToScreen(*cam, w.screenWidth(), w.screenHeight()).Apply(world.xy())));
}

// The centre of the shown button whose object has this name ("PlayButton" on the home
// screen, "Play" on the welcome card, "noTksButton" on the win panel); none when no such
// button is shown, or more than one is.
nlohmann::json ButtonPoint(const std::string& name) {
  const Engine::Widget* found = nullptr;
  for (Engine::Button* button : game->world().FindObjectsOfType<Engine::Button>()) {
    if (button->gameObject().name() != name || !Shown(&button->gameObject())) continue;
    if (found) return nullptr;
    found = button->gameObject().GetComponent<Engine::Widget>();
  }
  if (!found) return nullptr;
  Engine::Rect r = found->ScreenRect();
  return Point(runner->ScreenToPage({r.x + r.w / 2, r.y + r.h / 2}));
}

// The page rectangle (CSS pixels: left, top, right, bottom) of the shown widget whose object
// has this name; none when no such widget is shown, or more than one is.
nlohmann::json WidgetRect(const std::string& name) {
  const Engine::Widget* found = nullptr;
  for (Engine::Widget* widget : game->world().FindObjectsOfType<Engine::Widget>()) {
    if (widget->gameObject().name() != name || !Shown(&widget->gameObject())) continue;
    if (found) return nullptr;
    found = widget;
  }
  if (!found) return nullptr;
  Engine::Rect r = found->ScreenRect();
  Engine::Vec2 topLeft = runner->ScreenToPage({r.x, r.y + r.h}), bottomRight = runner->ScreenToPage({r.x + r.w, r.y});
  return {{"left", topLeft.x}, {"top", topLeft.y}, {"right", bottomRight.x}, {"bottom", bottomRight.y}};
}

nlohmann::json Floor(int towerId, int floorId) {
  for (Item::Tower* tower : game->world().FindObjectsOfType<Item::Tower>()) {
    if (tower->towerId != towerId) continue;
    for (auto& floor : tower->floorList)
      if (floor && floor->floorId == floorId && floor->gameObject().activeInHierarchy())
        return WorldPoint(floor->Position());
  }
  return nullptr;
}

// The press lands on the hero's body, a little above its feet, as the simulator's does.
nlohmann::json Hero() {
  auto* manager = Character::GameManager::In(game->world());
  if (!manager || !manager->player) return nullptr;
  return WorldPoint(manager->player->transform().position() + Engine::Vec3{0, 0.8f, 0});
}

// Runs `frames` whole frames (the step and the drawing, drawn even when nothing changed)
// back to back and gives the milliseconds each took, min, median and max. With `finish`,
// each frame also waits until WebGL has drawn it (the browser's GPU side, software on a
// machine without one).
nlohmann::json FrameTimes(int frames, bool finish) {
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    runner->canvas().RedrawNext();
    double start = emscripten_get_now();
    runner->RunFrame();
    if (finish) glFinish();
    ms.push_back(emscripten_get_now() - start);
  }
  std::sort(ms.begin(), ms.end());
  return {{"frames", frames}, {"min", ms.front()}, {"median", ms[ms.size() / 2]}, {"max", ms.back()},
          {"drawCalls", runner->canvas().drawCalls()}, {"meshesMade", runner->canvas().meshesMade()}};
}

}  // namespace

extern "C" {

// Answers one question of the page's script as JSON: "status" (with the frames run, those
// drawn, those that changed only the page's own elements, and whether the boot bar is the
// page's now), "hero", "floor T F", "button NAME", "rect NAME" (a shown widget's rectangle),
// "level N" (saves N as the level to play and opens the game scene), "frames N [finish]".
EMSCRIPTEN_KEEPALIVE const char* spireleap_hook(const char* question) {
  static std::string answer;
  nlohmann::json out;
  std::istringstream in(question ? question : "");
  std::string verb;
  in >> verb;
  if (!game || !runner || !booted) {
    out = {{"error", "the game has not started"}};
  } else if (verb == "status") {
    Engine::Scene* scene = game->world().scenes().activeScene();
    out = {{"level", Data::GameData::Of(game->world()).Level()},
           {"panel", ShownPanel()},
           {"state", State()},
           {"scene", scene ? scene->name() : ""},
           {"frames", runner->framesRun()},
           {"pageChanges", runner->pageChanges()},
           {"barInPage", bootBar && bootBar->shown()},
           {"drawn", runner->canvas().framesDrawn()},
           {"saving", game->SavesToDisk()},
           {"loading", Loading()}};
  } else if (verb == "hero") {
    out = Hero();
  } else if (verb == "floor") {
    int tower = 0, floor = 0;
    in >> tower >> floor;
    out = Floor(tower, floor);
  } else if (verb == "button") {
    std::string name;
    in >> name;
    out = ButtonPoint(name);
  } else if (verb == "rect") {
    std::string name;
    in >> name;
    out = WidgetRect(name);
  } else if (verb == "level") {
    int level = 0;
    in >> level;
    if (level < 1 || level > App::kHighestLevel || !game->MissingLevel(level).empty()) {
      out = {{"error", "no level " + std::to_string(level)}};
    } else {
      Data::GameData::Of(game->world()).SetLevel(level);
      game->world().scenes().LoadScene("Game");
      out = {{"level", level}};
    }
  } else if (verb == "frames") {
    int frames = 0;
    std::string finish;
    in >> frames >> finish;
    out = FrameTimes(std::clamp(frames, 1, 10000), finish == "finish");
  } else {
    out = {{"error", "unknown question '" + verb + "'"}};
  }
  answer = out.dump();
  return answer.c_str();
}

}  // extern "C"

namespace {

// The start after the loader's screen: each step runs after a frame has been drawn, so the
// screen shows as soon as the program runs and the rest is made behind it, as the window
// does (the loader's bar waits far longer than these few frames before it moves). False
// from a step stops the start.
std::vector<std::function<bool()>> startSteps;
size_t nextStep = 0;
EM_BOOL StartFrame(double, void*) {
  runner->RunFrame();
  if (nextStep < startSteps.size() && !startSteps[nextStep++]()) return EM_FALSE;
  if (nextStep < startSteps.size()) return EM_TRUE;
  startSteps.clear();
  runner->Start();  // the frame loop of the whole run from here on
  return EM_FALSE;
}

void Stop(const std::string& error) {
  std::fprintf(stderr, "spireleap: %s\n", error.c_str());
  EM_ASM({ if (Module.onAbort) Module.onAbort(UTF8ToString($0)); }, error.c_str());
}

}  // namespace

int main() {
  Engine::LogToBrowserConsole();
  // The page's files (Data/, content/rigs/) are packed into the program and mounted here.
  setenv("SPIRELEAP_CONTENT_DIR", "/content", 1);
  App::SessionOptions options;
  options.dataDir = "/data";  // nothing is written there: the page's storage keeps everything
  options.storesLater = true;
  // The levels are the program's own, checked when it was built: each is read when it is first
  // played instead of all of them while the player waits for the home screen.
  options.levelsWhenPlayed = true;
  game = std::make_unique<App::GameSession>(options);
  if (!game->contentError().empty()) {
    Stop(game->contentError());
    return 1;
  }
  runner = std::make_unique<Engine::WebRunner>(game->world(), "#game");
  if (!runner->ok()) return 1;
  game->ShowLoadingScreen();
  bootBar = std::make_unique<Engine::PageImage>("boot-bar");
  runner->beforeDraw = FollowBootBar;
  startSteps = {
      [] { return game->OpenStores(), true; },
      [] {
        Engine::Result<> loaded = game->LoadLevels();
        if (loaded) return true;
        Stop(loaded.reason());
        return false;
      },
      [] { return game->BuildContent(), true; },
      [] {
        game->Boot(true);
        if (auto notifier = std::dynamic_pointer_cast<Engine::LocalAppStateNotifier>(
                Engine::ServicesOf(game->world()).appState))
          runner->onAppStateChanged = [notifier](Engine::AppState state) { notifier->Report(state); };
        return booted = true;
      },
  };
  emscripten_request_animation_frame_loop(StartFrame, nullptr);
  return 0;
}
