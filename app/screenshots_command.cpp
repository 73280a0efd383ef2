#include "app/screenshots_command.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/game_session.h"
#include "app/temp_folder.h"
#include "app/usage.h"
#include "board/floor.h"
#include "board/level_controller.h"
#include "board/stat_popup.h"
#include "board/tower.h"
#include "characters/game_manager.h"
#include "characters/player.h"
#include "core/game_data.h"
#include "core/level_solver.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/widget.h"
#include "platform/engine/desktop/window.h"
#include "screens/home.h"
#include "screens/loading.h"
#include "screens/panel_win.h"
#include "screens/ui.h"

namespace App {
namespace {

// A picture that could not be saved ends the tour: the rest would fail the same way.
class ShotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Tour {
 public:
  Tour(GameSession& game, Engine::Window& runner, std::filesystem::path out)
      : game_(game), runner_(runner), out_(std::move(out)) {}

  void Frames(int n) {
    for (int i = 0; i < n && runner_.RunFrame(); ++i) {
    }
  }
  void For(double seconds) {
    const double end = game_.world().time().time + seconds;
    while (game_.world().time().time < end && runner_.RunFrame()) {
    }
  }
  bool Until(const std::function<bool()>& done, double maxSeconds) {
    const double end = game_.world().time().time + maxSeconds;
    while (!done()) {
      if (game_.world().time().time > end || !runner_.RunFrame()) return false;
    }
    return true;
  }
  void Shot(const std::string& name) {
    std::string path = (out_ / (name + ".png")).string();
    if (Engine::Result<> saved = runner_.SaveScreenshot(path); !saved) throw ShotError(saved.reason());
    std::printf("%s\n", path.c_str());
  }
  void Click(Engine::Button* button) {
    if (!button) return;
    auto* widget = button->gameObject().GetComponent<Engine::Widget>();
    if (!widget) return;
    Engine::Rect r = widget->ScreenRect();
    Engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    Engine::PressAtScreen(game_.world(), centre);
    Frames(2);
    Engine::ReleaseAtScreen(game_.world(), centre);
    Frames(2);
  }
  // Closes whatever house ad card is up, by its close button.
  void CloseAds() {
    for (Engine::Button* b : game_.world().FindObjectsOfType<Engine::Button>())
      if (b->gameObject().name() == "Close" && b->gameObject().activeInHierarchy()) Click(b);
  }
  // Drags the hero onto a floor, saving a picture half way.
  void Drag(Item::Floor* floor, const std::string& midShot) {
    auto* manager = Character::GameManager::In(game_.world());
    if (!manager || !manager->player || !floor) return;
    Engine::Vec3 from = manager->player->transform().position() + Engine::Vec3(0, 0.8f, 0);
    Engine::Vec3 to = floor->Position();
    Engine::PressAtWorld(game_.world(), from);
    Frames(2);
    const int steps = 30;
    for (int i = 1; i <= steps; ++i) {
      Engine::MoveToWorld(game_.world(), Engine::Lerp(from, to, static_cast<float>(i) / steps));
      Frames(1);
      if (i == steps * 3 / 4 && !midShot.empty()) Shot(midShot);
    }
    Engine::ReleaseAtWorld(game_.world(), to);
    Frames(2);
  }

 private:
  GameSession& game_;
  Engine::Window& runner_;
  std::filesystem::path out_;
};

bool HeroReady(const Engine::World& world) {
  auto* m = Character::GameManager::In(world);
  return m && m->player && m->player->CanDrag();
}

// A change of the hero's power is floating up from its cause.
bool ChangeShown(Engine::World& world) {
  for (Item::StatPopup* p : world.FindObjectsOfType<Item::StatPopup>())
    if (p->age() > 0.3f) return true;
  return false;
}

bool Won(const Engine::World& world) {
  auto* m = Character::GameManager::In(world);
  return m && m->isWin;
}

bool HudHomeReady(const Engine::World& world) {
  auto* ui = Controller::UI::In(world);
  Engine::Button* home = ui ? ui->homeButton.get() : nullptr;
  return home && home->interactable && home->gameObject().activeInHierarchy();
}

bool HomeShown(const Engine::World& world) {
  auto* home = Controller::Home::In(world);
  return home && home->gameObject().activeInHierarchy();
}

// The tour's own save as a player's some way into the mine has it: coins, two more mines
// open, six workers at work, a princess in the first mine and one waiting in the pool.
void SetUpWorkingMine(Engine::World& world) {
  Data::GameData& data = Data::GameData::Of(world);
  data.SetCoin(1265);
  data.SetWorkerTutDone(2);
  data.SetPrincessTutDone(2);
  data.SetWorker(0);
  data.SetPrincess(1);
  const struct {
    int id;
    int workers;
  } slots[] = {{1, 3}, {2, 2}, {4, 1}};
  // The mine slots' saved keys, each followed by the slot's number.
  for (const auto& slot : slots) {
    data.SetDataBool("MineUnlock_" + std::to_string(slot.id), true);
    data.SetDataInt("WorkerCount_" + std::to_string(slot.id), slot.workers);
  }
  data.SetDataBool("Princess_1", true);
}

Item::Floor* FirstTargetFloor(const Engine::World& world) {
  auto* m = Character::GameManager::In(world);
  if (!m || !m->lvController || !m->lvController->targetTower) return nullptr;
  for (auto& f : m->lvController->targetTower->floorList)
    if (f && !f->EmptyFloor()) return f.get();
  return nullptr;
}

Item::Floor* FindFloor(Engine::World& world, int towerId, int floorId) {
  for (Item::Tower* tower : world.FindObjectsOfType<Item::Tower>())
    if (tower->towerId == towerId)
      for (auto& f : tower->floorList)
        if (f && f->floorId == floorId && f->gameObject().activeInHierarchy()) return f.get();
  return FirstTargetFloor(world);
}

}  // namespace

int ScreenshotsCommand(const std::vector<std::string>& args) {
  std::string out;
  SessionOptions session;
  Engine::WindowOptions window;
  int level = 1;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a != "--out" && a != "--levels" && a != "--level" && a != "--window")
      return UsageError("screenshots", "unknown option '" + a + "'");
    if (i + 1 >= args.size()) return UsageError("screenshots", a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--out") out = v;
    if (a == "--window" && !ParseWindowSize(v, window.width, window.height))
      return UsageError("screenshots", "--window needs a size such as 540x960, not '" + v + "'");
    if (a == "--levels") session.levelsFile = v;
    if (a == "--level" && !ParseWholeNumber(v, 1, kHighestLevel, level))
      return UsageError("screenshots", "--level takes a level number from 1 to " + std::to_string(kHighestLevel) +
                                           ", not '" + v + "'");
  }
  if (out.empty()) return UsageError("screenshots", "--out DIR is required");
  std::error_code ec, looked;
  std::filesystem::create_directories(out, ec);
  const std::filesystem::file_status status = std::filesystem::status(out, looked);
  if (!std::filesystem::is_directory(status)) {
    std::fprintf(stderr, "spireleap screenshots: cannot save pictures into %s: %s\n", out.c_str(),
                 std::filesystem::exists(status) ? "it is not a folder" : (ec ? ec : looked).message().c_str());
    return 1;
  }
  // The tour starts from a new game in a folder of its own, so it neither reads nor
  // changes anything the player has saved, nor anything in the picture folder.
  TempFolder data("spireleap-screenshots");
  if (data.path().empty()) {
    std::fprintf(stderr, "spireleap screenshots: cannot make a temporary data folder\n");
    return 1;
  }
  session.dataDir = data.path();
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);

  GameSession game(session);
  if (Engine::Result<> loaded = game.LoadLevels(); !loaded) {
    std::fprintf(stderr, "spireleap screenshots: %s\n", loaded.reason().c_str());
    return 1;
  }
  std::string error;
  if (error = game.MissingLevel(level); !error.empty()) {
    std::fprintf(stderr, "spireleap screenshots: %s\n", error.c_str());
    return 1;
  }
  // The tour shows a win; a level without one would only wait for it.
  Rules::Solution solution;
  try {
    solution = Rules::Solve(game.levels().level[static_cast<size_t>(level - 1)]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spireleap screenshots: level %d: the board cannot be built: %s\n", level, e.what());
    return 1;
  }
  if (!solution.winnable) {
    std::fprintf(stderr, "spireleap screenshots: level %d %s, so there is no win to show\n", level,
                 solution.exhausted ? "was not solved in time" : "cannot be won");
    return 1;
  }
  Engine::Result<std::unique_ptr<Engine::Window>> opened = Engine::OpenWindow(game.world(), window);
  if (!opened) {
    std::fprintf(stderr, "spireleap screenshots: cannot open the window: %s\n", opened.reason().c_str());
    return 1;
  }
  std::unique_ptr<Engine::Window> runner = std::move(*opened);
  try {
    game.Boot(true);
    Engine::World& world = game.world();
    Data::GameData::Of(world).SetLevel(level);
    Tour tour(game, *runner, out);
    tour.For(2.0);
    tour.Shot("01-boot");
    tour.For(3.0);
    tour.Shot("02-app-open-ad");
    tour.CloseAds();
    // The boot bar hides its loading screen once it is full; the home screen takes touches then.
    tour.Until([&world] { return !Controller::Loading::In(world)->BootBarRunning(); }, 20);
    tour.For(0.5);
    tour.Shot("03-home");
    if (auto* home = Controller::Home::In(world)) tour.Click(home->playButton.get());
    tour.For(1.2);
    tour.Shot("04-loading");
    tour.Until([&world] { return HeroReady(world); }, 20);
    tour.For(0.5);
    tour.Shot("05-level");
    const std::vector<Rules::Move>& plan = solution.moves;
    for (size_t move = 1; move <= plan.size() && !Won(world); ++move) {
      tour.Drag(FindFloor(world, plan[move - 1].towerId, plan[move - 1].floorId), move == 1 ? "06-drag" : "");
      if (tour.Until([&world] { return ChangeShown(world) || Won(world); }, 4) && !Won(world))
        tour.Shot("07-change-" + std::to_string(move));
      tour.For(0.3);
      tour.Shot("07-fight-" + std::to_string(move));
      tour.Until([&world] { return HeroReady(world) || Won(world); }, 20);
    }
    // A boss fight after the last drop takes a while.
    if (!tour.Until([&world] { return Won(world); }, 60)) {
      std::fprintf(stderr, "spireleap screenshots: level %d: the solver's drops did not win it on screen\n", level);
      return 1;
    }
    tour.For(2.5);
    tour.Shot("08-win-panel");
    if (auto* ui = Controller::UI::In(world); ui && ui->panelWin) tour.Click(ui->panelWin->noTksButton.get());
    tour.Until([&world] { return HeroReady(world); }, 20);
    tour.For(0.5);
    tour.Shot("09-next-level");
    // The HUD's home button, clicked as a player would. The first levels show no HUD buttons
    // (their players have not met them yet); from one of those the tour takes the button's
    // action directly.
    if (tour.Until([&world] { return HudHomeReady(world); }, 10)) {
      tour.Click(Controller::UI::In(world)->homeButton.get());
    } else if (auto* ui = Controller::UI::In(world)) {
      ui->homeButton->onClick.Invoke();
    }
    if (!tour.Until([&world] { return HomeShown(world); }, 20)) {
      std::fprintf(stderr, "spireleap screenshots: the home button did not lead home\n");
      return 1;
    }
    tour.For(2.5);  // the loading screen fades off
    SetUpWorkingMine(world);
    if (auto* home = Controller::Home::In(world)) tour.Click(home->mineButton.get());
    tour.For(4.0);
    tour.Shot("10-mine-working");
  } catch (const ShotError& e) {
    std::fprintf(stderr, "spireleap screenshots: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace App
