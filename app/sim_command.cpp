#include "app/sim_command.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/recording_analytics.h"
#include "app/session_platform.h"
#include "app/simulator.h"
#include "app/temp_folder.h"
#include "app/usage.h"
#include "content/mine_content.h"
#include "core/game_data.h"
#include "mine/mine_slot.h"
#include "platform/outside/fakes/fake_ad_mediation.h"
#include "platform/outside/local/desktop/local_notifications.h"
#include "platform/engine/log.h"
#include "platform/engine/services/services.h"
#include "services/ads_manager.h"

namespace App {
namespace {

// A longest wait one action may ask for, in seconds of game time; only keeps runs finite.
constexpr double kLongestWait = 24 * 60 * 60;

// One step of the run, in the order the command line gives them.
struct Action {
  // `kind` tells which of the members below holds the step's data; the parser fills that one and
  // leaves the others at their defaults.
  enum class Kind { Drop, Click, Drag, Wait } kind = Kind::Drop;
  Drop drop;
  std::string click;
  MineDrag drag;
  double seconds = 0;
};

struct SimArgs {
  int level = 0;
  bool haveLevel = false;
  bool startHome = false;
  SessionOptions session;
  std::vector<Action> actions;
  // Checked against the five accepted words while parsing, so later code can compare the text
  // directly.
  std::string ads = "ready";
};

// Parses the arguments after "sim"; an empty message means success.
std::string ParseArgs(const std::vector<std::string>& args, SimArgs& out) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the option's value and moves `i` onto it, so the loop does not read
    // it again as an option. With `--seed 7` at index 1, `v` becomes "7", `i` becomes 2 and the
    // loop goes on at 3. It returns false when the option is the last word.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--offline") {
      out.session.offline = true;
    } else if (a == "--level" || a == "--levels" || a == "--data-dir" || a == "--seed" || a == "--drop" ||
               a == "--drop-at") {
      if (!value(v)) return a + " needs a value";
      if (a == "--level") {
        if (!ParseWholeNumber(v, 1, kLastLevelNumber, out.level))
          return "--level needs a level number from 1 to " + std::to_string(kLastLevelNumber) + ", not '" + v + "'";
        out.haveLevel = true;
      } else if (a == "--levels") {
        out.session.levelsFile = v;
      } else if (a == "--data-dir") {
        out.session.dataDir = v;
      } else if (a == "--seed") {
        if (!ParseWholeNumber<std::uint64_t>(v, 0, UINT64_MAX, out.session.seed))
          return "--seed needs a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not '" + v + "'";
      } else {
        // The other options of this group are handled above, so only `--drop` and `--drop-at` get
        // here; they differ in how the value is read.
        Action drop;
        drop.kind = Action::Kind::Drop;
        bool atPoint = a == "--drop-at";
        if (!Drop::Parse(v, atPoint, drop.drop))
          return a + " needs " + (atPoint ? "X,Y (a world point)" : "T:F (tower and floor numbers)") + ", not '" + v +
                 "'";
        out.actions.push_back(drop);
      }
    } else if (a == "--click") {
      if (!value(v)) return a + " needs a button name";
      Action click;
      click.kind = Action::Kind::Click;
      click.click = v;
      out.actions.push_back(click);
    } else if (a == "--drag") {
      if (!value(v)) return a + " needs worker:N or princess:N";
      Action drag;
      drag.kind = Action::Kind::Drag;
      if (!MineDrag::Parse(v, drag.drag)) return a + " needs worker:N or princess:N (N a mine slot), not '" + v + "'";
      out.actions.push_back(drag);
    } else if (a == "--wait") {
      if (!value(v)) return a + " needs a number of seconds";
      Action wait;
      wait.kind = Action::Kind::Wait;
      if (!ParseDecimalNumber(v, 0, kLongestWait, wait.seconds))
        return a + " needs seconds from 0 to " + std::to_string(static_cast<int>(kLongestWait)) + ", not '" + v + "'";
      out.actions.push_back(wait);
    } else if (a == "--start") {
      if (!value(v)) return a + " needs home or level";
      if (v != "home" && v != "level") return "--start needs home or level, not '" + v + "'";
      // The last `--start` wins: a later `level` sets this back to false.
      out.startHome = v == "home";
    } else if (a == "--ads") {
      if (!value(v)) return a + " needs a mode";
      if (v != "ready" && v != "closed" && v != "none" && v != "test" && v != "offline")
        return "--ads needs one of ready, closed, none, test, offline, not '" + v + "'";
      out.ads = v;
      // This mode also takes the network down, as `--offline` does. Nothing sets the flag back, so
      // a later `--ads ready` changes the ads but leaves the session offline.
      if (v == "offline") out.session.offline = true;
    } else {
      return "unknown option '" + a + "'";
    }
  }
  // Checked after the loop because the options may come in any order. A home start can do without
  // a level, as the saved one stands in for it.
  if (!out.haveLevel && !out.startHome) return "--level is required (or --start home)";
  return {};
}

const char* MineKindName(Mines::MineKind kind) {
  switch (kind) {
    case Mines::MineKind::Gold:
      return "gold";
    case Mines::MineKind::Diamond:
      return "diamond";
    case Mines::MineKind::Ruby:
      return "ruby";
  }
  return "";
}

// The mine as saved: every slot, whether it is open, what stands in it, what opening it costs
// (coins, or videos with how many were watched), and the pool waiting to be placed.
nlohmann::json MineReport(Engine::World& world) {
  nlohmann::json slots = nlohmann::json::array();
  for (const Mines::MineInfo& info : Content::MineSlots()) {
    nlohmann::json slot = {{"id", info.id},
                           {"kind", MineKindName(info.mineKind)},
                           {"unlocked", Mines::MineSlot::IsUnlock(world, info.id)},
                           {"workers", Mines::MineSlot::WorkerCount(world, info.id)},
                           {"princess", Mines::MineSlot::HasPrincess(world, info.id)}};
    if (info.condition == Mines::Condition::UnlockByCoin) {
      slot["price_coins"] = info.price;
    } else {
      slot["price_videos"] = info.price;
      slot["videos_watched"] = Mines::MineSlot::WatchUnlockCount(world, info.id);
    }
    slots.push_back(slot);
  }
  return {{"slots", slots},
          {"pool",
           {{"workers", Data::GameData::Of(world).Worker()}, {"princesses", Data::GameData::Of(world).Princess()}}}};
}

}  // namespace

std::string SimHelp() {
  std::string help = kSimUsage;
  help +=
      "Names --click accepts, by the screen or panel they are on (the panel shown first, then\n"
      "the screen under it):\n";
  const char* place = nullptr;
  for (const ClickName& name : ClickNames()) {
    // A heading is written whenever the place differs from the previous entry's, so entries of one
    // place must stand next to each other in the list or its heading appears twice. The texts are
    // compared, not the pointers, since equal texts may lie at different addresses.
    if (!place || std::string(place) != name.place) {
      place = name.place;
      help += "  " + std::string(place) + ":\n";
    }
    std::string line = "    " + name.name;
    // Pads to column 26 but keeps at least one space before the description. A 4-letter name makes
    // 8 characters and is filled to 26; a 30-letter name makes 34 and grows to 35.
    line.resize(std::max<size_t>(line.size() + 1, 26), ' ');
    help += line + name.what + "\n";
  }
  return help;
}

int SimCommand(const std::vector<std::string>& args) {
  SimArgs parsed;
  std::string problem = ParseArgs(args, parsed);
  if (!problem.empty()) return UsageError("sim", problem);

  // Standard output carries the JSON; only warnings and errors go to standard error.
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
  // Only a run without a folder of its own needs scratch space.
  std::optional<TempFolder> temp;
  if (parsed.session.dataDir.empty()) {
    temp.emplace("spireleap-sim");
    if (temp->path().empty()) {
      std::fprintf(stderr, "spireleap sim: cannot make a temporary data folder\n");
      return 1;
    }
    parsed.session.dataDir = temp->path();
    parsed.session.scratchData = true;
    // Nothing reads the folder while or after the run: the result is reported from the run itself.
    parsed.session.dataInMemory = true;
  }
  parsed.session.levelsWhenPlayed = true;
  // The result reports what was saved, so a folder nothing can be saved into ends the run
  // before it starts.
  if (Engine::Result<> prepared = PrepareDataFolder(parsed.session.dataDir); !prepared) {
    std::fprintf(stderr, "spireleap sim: %s\n", prepared.reason().c_str());
    return 1;
  }

  std::shared_ptr<RecordingAnalytics> events;
  parsed.session.overrideServices = [&](Engine::World& world) {
    Engine::Services& services = Engine::ServicesOf(world);
    events = std::make_shared<RecordingAnalytics>(services.analytics);
    services.analytics = events;
    auto mediation = std::make_shared<Engine::FakeAdMediation>(world);
    mediation->videoAvailable = parsed.ads == "ready" || parsed.ads == "closed";
    mediation->show.Set(parsed.ads == "closed" ? Engine::FakeAnswer::Empty() : Engine::FakeAnswer::Succeed());
    services.adMediation = mediation;
  };
  GameSession session(parsed.session);
  if (!session.dataFolderInUse().empty()) {
    std::fprintf(stderr, "spireleap sim: %s; close it first\n", session.dataFolderInUse().c_str());
    return 1;
  }
  if (!session.SavesToDisk()) {
    std::fprintf(stderr, "spireleap sim: the saved game in %s cannot be opened, so nothing could be saved\n",
                 parsed.session.dataDir.c_str());
    return 1;
  }
  if (Engine::Result<> loaded = session.LoadLevels(); !loaded) {
    std::fprintf(stderr, "spireleap sim: %s\n", loaded.reason().c_str());
    return 1;
  }
  session.Boot(false);
  // At home the level the run may go on to is the saved one, unless --level sets it.
  const int level = parsed.haveLevel ? parsed.level : Data::GameData::Of(session.world()).Level();
  const Data::LevelFile& levels = session.levelFile();
  const int levelCount = static_cast<int>(levels.size());
  // Only this level and the next (which its board looks at) are read and checked, so the boss
  // rigs are read only for a boss.
  const Data::LevelInfo* info = nullptr;
  try {
    if (level <= levelCount) info = &levels.at(static_cast<size_t>(level - 1));
    if (level < kHighestLevel && level < levelCount) levels.at(static_cast<size_t>(level));
  } catch (const Data::LevelFileError& e) {
    std::fprintf(stderr, "spireleap sim: %s\n", e.what());
    return 1;
  }
  if (std::string missing = session.MissingLevel(level); !missing.empty()) {
    std::fprintf(stderr, "spireleap sim: %s\n", missing.c_str());
    return 1;
  }
  if (info) {
    Data::LevelLimits limits = session.Limits(!info->boss.empty());
    limits.levelCount = 0;
    int faults = 0;
    for (const Data::LevelProblem& p : Data::LevelData::ValidateLevel(level, *info, limits)) {
      std::fprintf(stderr, "spireleap sim: %s: %s%s\n", session.levelsPath().c_str(),
                   p.blocksPlay ? "" : "warning: ", p.ToString().c_str());
      if (p.blocksPlay) ++faults;
    }
    if (faults) return 1;
  }

  Simulator sim(session);
  nlohmann::json out;
  out["level"] = level;
  out["start"] = parsed.startHome ? "home" : "level";
  std::string state;
  auto finished = [](const std::string& s) { return s == "won" || s == "lost"; };
  // The scene of the level the result is about; a level may also end without a drop (a
  // click, a wait), which the board then shows.
  int played = -1;
  auto sceneNow = [&session] {
    Engine::Scene* scene = session.world().scenes().activeScene();
    return scene ? scene->handle() : -1;
  };
  auto followBoard = [&] {
    if (state.empty() || finished(state) || sceneNow() != played) return;
    if (const std::string now = sim.State(); finished(now)) {
      state = now;
      sim.Finish();
    }
  };
  if (parsed.startHome) {
    Data::GameData::Of(session.world()).SetLevel(level);
    sim.StartHome();
    out["towers"] = nullptr;
    out["start_power"] = nullptr;
  } else {
    state = sim.Start(level);
    played = sceneNow();
    out["towers"] = sim.TowerCount();
    out["start_power"] = sim.HeroPower();
    // What follows a result (the panel, its jingle) has happened before anything is clicked.
    if (finished(state)) sim.Finish();
  }
  nlohmann::json moves = nlohmann::json::array();
  for (const Action& action : parsed.actions) {
    switch (action.kind) {
      case Action::Kind::Drop: {
        // A board that has shown its result takes no more drops; they are left out.
        const std::string now = sim.State();
        if (finished(now) || now == "coming_soon") break;
        if (!sim.HasHero()) {
          std::fprintf(stderr, "spireleap sim: drop %s: no level is being played (the %s screen is shown)\n",
                       action.drop.text.c_str(), sim.Screen().empty() ? "loading" : sim.Screen().c_str());
          return 2;
        }
        Engine::Result<MoveOutcome> dropped = sim.Play(action.drop);
        if (!dropped) {
          std::fprintf(stderr, "spireleap sim: %s\n", dropped.reason().c_str());
          return 2;
        }
        const MoveOutcome& outcome = *dropped;
        moves.push_back({{"drop", outcome.drop}, {"power", outcome.power}, {"state", outcome.state}});
        state = outcome.state;
        if (finished(state)) sim.Finish();
        break;
      }
      case Action::Kind::Click:
        // The remote configuration may set the ads test mode itself while the run starts; the
        // command line's choice is the one the clicks see.
        if (parsed.ads == "test")
          if (auto* ads = Services::AdsManager::In(session.world())) ads->adsTestMode = true;
        if (Engine::Result<> clicked = sim.Click(action.click); !clicked) {
          std::fprintf(stderr, "spireleap sim: %s\n", clicked.reason().c_str());
          return 2;
        }
        followBoard();
        break;
      case Action::Kind::Drag:
        if (Engine::Result<> dragged = sim.Drag(action.drag); !dragged) {
          std::fprintf(stderr, "spireleap sim: %s\n", dragged.reason().c_str());
          return 2;
        }
        break;
      case Action::Kind::Wait:
        sim.Wait(action.seconds);
        followBoard();
        break;
    }
  }
  out["moves"] = moves;
  out["result"] = state.empty() ? nlohmann::json(nullptr) : nlohmann::json(state);
  // Read after the last action, so a reward a click brought is in it.
  out["power"] = sim.HasHero() ? nlohmann::json(sim.HeroPower()) : nlohmann::json(nullptr);
  const std::string screen = sim.Screen();
  out["screen"] = screen.empty() ? nlohmann::json(nullptr) : nlohmann::json(screen);
  std::string panel = sim.Panel();
  out["panel"] = panel.empty() ? nlohmann::json(nullptr) : nlohmann::json(panel);
  out["time"] = sim.GameTime();
  // What was saved is read back from the files, through stores opened afresh on them, so the
  // result never shows a change that stayed in memory (a write the disk refused). A run that
  // keeps its data in memory by design reports its own stores.
  if (!session.SavesToDisk()) {
    std::fprintf(stderr,
                 "spireleap sim: the saved game in %s could not be written, so this run's progress was not saved\n",
                 parsed.session.dataDir.c_str());
    return 1;
  }
  Engine::World saved;
  Engine::World* report = &session.world();
  if (session.world().app().dataDurability != Engine::Durability::InMemory) {
    saved.app() = session.world().app();
    if (!OpenSessionStores(saved).empty() || !SessionSaves(saved)) {
      std::fprintf(stderr, "spireleap sim: the saved game in %s cannot be read back, so what was saved is not known\n",
                   parsed.session.dataDir.c_str());
      return 1;
    }
    report = &saved;
  }
  Data::GameData& game = Data::GameData::Of(*report);
  out["saved"] = {{"level", game.Level()},
                  {"coin", game.Coin()},
                  {"worker", game.Worker()},
                  {"princess", game.Princess()},
                  {"temp_coin", game.TempCoin()}};
  out["mine"] = MineReport(*report);
  nlohmann::json notifications = nlohmann::json::array();
  const auto scheduled = SessionNotifications(session.world());
  if (!scheduled) {
    std::fprintf(stderr, "spireleap sim: %s\n", scheduled.reason().c_str());
    return 1;
  }
  for (const Engine::ScheduledNotification& n : *scheduled)
    notifications.push_back({{"time", Engine::FormatLocalTime(n.notification.deliveryTime)},
                             {"title", n.notification.title},
                             {"body", n.notification.body}});
  out["notifications"] = notifications;
  out["events"] = events ? events->names() : std::vector<std::string>{};
  std::printf("%s\n", out.dump().c_str());
  return 0;
}

}  // namespace App
