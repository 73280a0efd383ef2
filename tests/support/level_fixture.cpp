/*
 * Writes level descriptions as the JSON the game loads, then plays them in a real session through
 * the simulator. Start builds the session and the simulator, so it must come before Drop; the
 * recorder it installs supplies Events.
 */
#include "support/level_fixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/services/services.h"
#include "support/succeeds.h"

namespace LevelTest {
namespace {

nlohmann::json Records(const std::vector<Placement>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const Placement& p : list)
    out.push_back({{"id", p.id}, {"Tower", p.tower}, {"Floor", p.floor}, {"Dame", p.dame}, {"Weapon", p.weapon}});
  return out;
}

}  // namespace

std::string ToJson(const std::vector<LevelSpec>& levels) {
  nlohmann::json items = nlohmann::json::array();
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelSpec& l = levels[i];
    // Level numbers start at 1, so index 0 is written as level 1.
    items.push_back({{"Level", static_cast<int>(i) + 1},
                     {"player", Records({{0, 0, 0, l.player}})},
                     {"enemies", Records(l.enemies)},
                     {"item", Records(l.items)},
                     {"weapon", Records(l.weapons)},
                     {"boss", Records(l.boss)}});
  }
  return nlohmann::json{{"Items", items}}.dump(1);
}

LevelFixture::LevelFixture() {
  std::string pattern = (std::filesystem::temp_directory_path() / "spireleap-level-XXXXXX").string();
  // mkdtemp writes the chosen name over the six X characters, so it needs a writable string.
  dir_ = mkdtemp(pattern.data());
}

LevelFixture::~LevelFixture() {
  // The simulator was built on the session and goes first; both go before their folder is deleted.
  sim_.reset();
  session_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string LevelFixture::Start(const LevelSpec& spec, int number, const LevelSpec* next) {
  // Number must be at least 1. For 5 this makes four copies, then the level itself as the fifth
  // and the following level as the sixth.
  std::vector<LevelSpec> levels(number - 1, spec);
  levels.push_back(spec);
  LevelSpec plain;
  plain.enemies = {{1, 1, 0, "+1"}};
  levels.push_back(next ? *next : plain);
  std::string path = (dir_ / "levels.json").string();
  std::ofstream(path) << ToJson(levels);

  App::SessionOptions options;
  options.dataDir = (dir_ / "data").string();
  options.levelsFile = path;
  options.overrideServices = [this](Engine::World& world) {
    Engine::Services& services = Engine::ServicesOf(world);
    // The recorder is given the service already in place and then takes its position.
    events_ = std::make_shared<App::RecordingAnalytics>(services.analytics);
    services.analytics = events_;
  };
  session_ = std::make_unique<App::GameSession>(options);
  std::string error;
  EXPECT_TRUE(Succeeds(session_->LoadLevels()));
  session_->Boot(false);
  sim_ = std::make_unique<App::Simulator>(*session_);
  return sim_->Start(number);
}

const std::vector<std::string>& LevelFixture::Events() const {
  // Static, so the returned reference stays valid when Start has not run.
  static const std::vector<std::string> kNone;
  return events_ ? events_->names() : kNone;
}

App::MoveOutcome LevelFixture::Drop(int tower, int floor) {
  App::Drop drop;
  EXPECT_TRUE(App::Drop::Parse(std::to_string(tower) + ":" + std::to_string(floor), false, drop));
  // When the play fails, the failure is recorded and this default outcome is returned.
  App::MoveOutcome outcome;
  std::string error;
  auto dropped = sim_->Play(drop);
  EXPECT_TRUE(Succeeds(dropped));
  if (dropped) outcome = *dropped;
  return outcome;
}

}  // namespace LevelTest
