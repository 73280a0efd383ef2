// The real game in a real window, played with mouse events as SDL delivers them: the hero
// dragged onto an enemy's floor beats it, and its power label and stat show the gain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "app/game_session.h"
#include "board/floor.h"
#include "board/tower.h"
#include "characters/game_manager.h"
#include "characters/player.h"
#include "core/game_data.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "platform/backends/sdl/sdl_handles.h"
#include "platform/backends/sdl/sdl_runner.h"
#include "support/succeeds.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 5;
// Game seconds allowed for the level to come up and for the fight to play out.
constexpr double kMaxWaitSeconds = 30;
constexpr int kDragSteps = 20;
// The press lands on the hero's body, a little above its feet.
constexpr Engine::Vec3 kPressOffset{0, 0.8f, 0};

nlohmann::json Record(int id, int tower, int floor, const std::string& dame) {
  return {{"id", id}, {"Tower", tower}, {"Floor", floor}, {"Dame", dame}, {"Weapon", 0}};
}

// Levels 1..kLevel: the hero at +10 and one +5 enemy on floor 0 of tower 1; a plain level
// follows, as the level build reads the next level too.
std::string LevelFile() {
  nlohmann::json items = nlohmann::json::array();
  for (int level = 1; level <= kLevel + 1; ++level) {
    bool plain = level > kLevel;
    items.push_back({{"Level", level},
                     {"player", {Record(0, 0, 0, "+10")}},
                     {"enemies", {Record(1, 1, 0, plain ? "+1" : "+5")}},
                     {"item", nlohmann::json::array()},
                     {"weapon", nlohmann::json::array()},
                     {"boss", nlohmann::json::array()}});
  }
  return nlohmann::json{{"Items", items}}.dump(1);
}

struct DragWindowCase {
  int width, height;
};

void PrintTo(const DragWindowCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class WindowDrag : public testing::TestWithParam<DragWindowCase> {
 protected:
  Character::BaseCharacter* Hero() {
    auto* manager = Character::GameManager::In(session_->world());
    return manager ? manager->player.get() : nullptr;
  }

  std::string HeroLabel() {
    Character::BaseCharacter* hero = Hero();
    return hero && hero->statText ? hero->statText->text : std::string("<no label>");
  }
  WindowDrag() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string pattern = (fs::temp_directory_path() / "spireleap-drag-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~WindowDrag() override {
    runner_.reset();
    session_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Opens the window on a fresh session of the small level file; false with `why` when
  // there is no display.
  bool Open(const DragWindowCase& window) {
    std::ofstream(dir_ / "levels.json") << LevelFile();
    App::SessionOptions options;
    options.dataDir = (dir_ / "data").string();
    options.levelsFile = (dir_ / "levels.json").string();
    session_ = std::make_unique<App::GameSession>(options);
    std::string error;
    EXPECT_TRUE(Succeeds(session_->LoadLevels()));
    Engine::SdlOptions sdl;
    sdl.window.width = window.width;
    sdl.window.height = window.height;
    try {
      runner_ = std::make_unique<Engine::SdlRunner>(session_->world(), sdl);
    } catch (const Engine::SdlError& e) {
      why_ = std::string("no usable display (set DISPLAY or install xvfb-run): ") + e.what();
      return false;
    }
    session_->Boot(false);
    return true;
  }

  // Frames until `done`, at most kMaxWaitSeconds of game time.
  bool RunUntil(const std::function<bool()>& done) {
    const double end = session_->world().time().time + kMaxWaitSeconds;
    while (!done()) {
      if (session_->world().time().time > end || !runner_->RunFrame()) return false;
    }
    return true;
  }
  void RunFor(double seconds) {
    const double end = session_->world().time().time + seconds;
    while (session_->world().time().time < end && runner_->RunFrame()) {
    }
  }

  // Where a world point shows in the window, in window points: the camera gives the game
  // screen's pixels (origin lower left, y up), which sit in the letterbox of the drawable
  // (y down), which covers the window at the drawable's density.
  SDL_Point WindowPointOf(Engine::Vec3 world) const {
    const Engine::ScreenMapping& m = runner_->backend().mapping();
    Engine::Vec3 screen = Engine::Camera::main(runner_->world())->WorldToScreenPoint(world);
    float drawableX = screen.x + m.box.x;
    float drawableY = m.box.y + m.box.height - screen.y;
    return {static_cast<int>(std::lround(drawableX * m.windowWidth / m.drawableWidth)),
            static_cast<int>(std::lround(drawableY * m.windowHeight / m.drawableHeight))};
  }

  void PushMouse(Uint32 type, SDL_Point at) {
    SDL_Event e{};
    e.type = type;
    Uint32 window = SDL_GetWindowID(runner_->backend().window());
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = window;
      e.motion.state = SDL_BUTTON_LMASK;
      e.motion.x = at.x;
      e.motion.y = at.y;
    } else {
      e.button.windowID = window;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = at.x;
      e.button.y = at.y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  Item::Floor* FindFloor(int towerId, int floorId) const {
    for (Item::Tower* tower : session_->world().FindObjectsOfType<Item::Tower>()) {
      if (tower->towerId != towerId) continue;
      for (auto& floor : tower->floorList)
        if (floor && floor->floorId == floorId && floor->gameObject().activeInHierarchy()) return floor.get();
    }
    return nullptr;
  }

  fs::path dir_;
  std::unique_ptr<App::GameSession> session_;
  std::unique_ptr<Engine::SdlRunner> runner_;
  std::string why_;
};

TEST_P(WindowDrag, DraggingTheHeroOntoAWeakerEnemyWinsItsPower) {
  if (!Open(GetParam())) GTEST_SKIP() << why_;
  Data::GameData::Of(session_->world()).SetLevel(kLevel);
  session_->world().scenes().LoadScene("Game");
  ASSERT_TRUE(RunUntil([this] { return Hero() && Hero()->CanDrag(); })) << "the hero never became draggable";
  // The level's opening moves have finished once the hero has stayed draggable a moment.
  RunFor(0.5);
  ASSERT_TRUE(Hero()->CanDrag());
  ASSERT_EQ(Hero()->stat, 10);
  ASSERT_EQ(HeroLabel(), "10");

  Item::Floor* target = FindFloor(1, 0);
  ASSERT_NE(target, nullptr);
  const Engine::Vec3 from = Hero()->transform().position() + kPressOffset;
  const Engine::Vec3 to = target->Position();
  SDL_Point press = WindowPointOf(from);
  const Engine::ScreenMapping& mapping = runner_->backend().mapping();
  ASSERT_TRUE(mapping.InGame({float(press.x), float(press.y)})) << press.x << "," << press.y;

  PushMouse(SDL_MOUSEBUTTONDOWN, press);
  runner_->RunFrame();
  ASSERT_TRUE(session_->world().Context<Engine::InputSystem>().pointerDown());
  for (int i = 1; i <= kDragSteps; ++i) {
    PushMouse(SDL_MOUSEMOTION, WindowPointOf(Engine::Lerp(from, to, static_cast<float>(i) / kDragSteps)));
    runner_->RunFrame();
  }
  PushMouse(SDL_MOUSEBUTTONUP, WindowPointOf(to));
  runner_->RunFrame();
  ASSERT_FALSE(Hero()->CanDrag()) << "the drag never took the hero";

  EXPECT_TRUE(RunUntil([this] {
    auto* manager = Character::GameManager::In(session_->world());
    return manager && manager->isWin && HeroLabel() == "15";
  })) << "label " << HeroLabel() << ", stat " << (Hero() ? Hero()->stat : -1);
  EXPECT_EQ(HeroLabel(), "15");
  ASSERT_NE(Hero(), nullptr);
  EXPECT_EQ(Hero()->stat, 15);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowDrag,
                         testing::Values(DragWindowCase{540, 960},
                                         // Wider than the game: bands left and right.
                                         DragWindowCase{900, 800},
                                         // Taller than the game: bands above and below.
                                         DragWindowCase{450, 960}));

}  // namespace
