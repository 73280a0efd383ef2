#include "app/sim_command.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/recording_analytics.h"
#include "app/simulator.h"
#include "app/temp_folder.h"
#include "app/usage.h"
#include "core/game_data.h"
#include "platform/fakes/fake_ad_mediation.h"
#include "platform/log.h"
#include "platform/services/services.h"
#include "services/ads_manager.h"

namespace App {
namespace {

// Levels past the last built one all show the coming-soon panel; this only bounds the number.
constexpr int kLastLevelNumber = 1000000;

struct SimArgs {
  int level = 0;
  bool haveLevel = false;
  SessionOptions session;
  std::vector<Drop> drops;
  std::vector<std::string> clicks;
  std::string ads = "ready";
};

// Parses the arguments after "sim"; an empty message means success.
std::string ParseArgs(const std::vector<std::string>& args, SimArgs& out) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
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
        Drop drop;
        bool atPoint = a == "--drop-at";
        if (!Drop::Parse(v, atPoint, drop))
          return a + " needs " + (atPoint ? "X,Y (a world point)" : "T:F (tower and floor numbers)") + ", not '" + v +
                 "'";
        out.drops.push_back(drop);
      }
    } else if (a == "--click") {
      if (!value(v)) return a + " needs a button name";
      out.clicks.push_back(v);
    } else if (a == "--ads") {
      if (!value(v)) return a + " needs a mode";
      if (v != "ready" && v != "closed" && v != "none" && v != "test" && v != "offline")
        return "--ads needs one of ready, closed, none, test, offline, not '" + v + "'";
      out.ads = v;
      if (v == "offline") out.session.offline = true;
    } else {
      return "unknown option '" + a + "'";
    }
  }
  if (!out.haveLevel) return "--level is required";
  return {};
}

}  // namespace

int SimCommand(const std::vector<std::string>& args) {
  SimArgs parsed;
  std::string problem = ParseArgs(args, parsed);
  if (!problem.empty()) return UsageError("sim", problem);

  // Standard output carries the JSON; only warnings and errors go to standard error.
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
  TempFolder temp("spireleap-sim");
  if (parsed.session.dataDir.empty()) {
    if (temp.path().empty()) {
      std::fprintf(stderr, "spireleap sim: cannot make a temporary data folder\n");
      return 1;
    }
    parsed.session.dataDir = temp.path();
  }
  // The result reports what was saved, so a folder nothing can be saved into ends the run
  // before it starts.
  std::string error;
  if (!PrepareDataFolder(parsed.session.dataDir, error)) {
    std::fprintf(stderr, "spireleap sim: %s\n", error.c_str());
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
  if (!session.LoadLevels(error)) {
    std::fprintf(stderr, "spireleap sim: %s\n", error.c_str());
    return 1;
  }
  session.Boot(false);
  const int levelCount = static_cast<int>(session.levels().level.size());
  if (std::string missing = session.MissingLevel(parsed.level); !missing.empty()) {
    std::fprintf(stderr, "spireleap sim: %s\n", missing.c_str());
    return 1;
  }
  if (parsed.level <= levelCount) {
    Data::LevelLimits limits = session.Limits();
    limits.levelCount = 0;
    int faults = 0;
    for (const Data::LevelProblem& p : session.levels().Validate(limits)) {
      if (p.level != parsed.level) continue;
      std::fprintf(stderr, "spireleap sim: %s: %s%s\n", session.levelsPath().c_str(), p.blocksPlay ? "" : "warning: ",
                   p.ToString().c_str());
      if (p.blocksPlay) ++faults;
    }
    if (faults) return 1;
  }

  Simulator sim(session);
  nlohmann::json out;
  out["level"] = parsed.level;
  std::string state = sim.Start(parsed.level);
  out["towers"] = sim.TowerCount();
  out["start_power"] = sim.HeroPower();
  nlohmann::json moves = nlohmann::json::array();
  for (const Drop& drop : parsed.drops) {
    if (state == "won" || state == "lost" || state == "coming_soon") break;
    MoveOutcome outcome;
    if (!sim.Play(drop, outcome, error)) {
      std::fprintf(stderr, "spireleap sim: %s\n", error.c_str());
      return 2;
    }
    moves.push_back({{"drop", outcome.drop}, {"power", outcome.power}, {"state", outcome.state}});
    state = outcome.state;
  }
  out["moves"] = moves;
  out["result"] = state;
  out["power"] = sim.HeroPower();
  if (state == "won" || state == "lost") sim.Finish();
  if (parsed.ads == "test")
    if (auto* ads = InitPlugin::AdsManager::Instance.get()) ads->adsTestMode = true;
  for (const std::string& name : parsed.clicks) {
    if (!sim.Click(name, error)) {
      std::fprintf(stderr, "spireleap sim: %s\n", error.c_str());
      return 2;
    }
  }
  std::string panel = sim.Panel();
  out["panel"] = panel.empty() ? nlohmann::json(nullptr) : nlohmann::json(panel);
  out["time"] = sim.GameTime();
  out["saved"] = {{"level", Data::GameData::Level()},
                  {"coin", Data::GameData::Coin()},
                  {"worker", Data::GameData::Worker()},
                  {"princess", Data::GameData::Princess()},
                  {"temp_coin", Data::GameData::TempCoin()}};
  out["events"] = events ? events->names() : std::vector<std::string>{};
  std::printf("%s\n", out.dump().c_str());
  return 0;
}

}  // namespace App
