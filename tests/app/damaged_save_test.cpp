// The real game session started on a data folder whose save cannot be used as it is: the game
// says so, keeps a damaged file aside for a later look, and the level still plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/simulator.h"
#include "core/game_data.h"
#include "core/string_helper.h"
#include "platform/engine/app_info.h"
#include "platform/engine/log.h"
#include "platform/engine/desktop/sqlite_store.h"
#include "support/succeeds.h"

namespace {

namespace fs = std::filesystem;

// The level played; the level build reads the one after it too.
constexpr int kLevel = 2;

// Gives the file's raw bytes. A file that cannot be opened reads as an empty string rather than an
// error, so callers compare the result with known content.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed at the end
// of the statement and the next reader sees all the bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Files in `folder` whose name starts with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception. The order of the entries is unspecified.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  return found;
}

// Gives each test its own root folder with a level file and an empty data folder. A test prepares
// the save first, then calls StartGame, and only then PlayWinningDrop, which needs the simulator
// StartGame makes.
class DamagedSaveTest : public testing::Test {
 protected:
  DamagedSaveTest() {
    // mkdtemp writes the unique name over the XXXXXX in place, so the pattern has to be a
    // modifiable string.
    std::string pattern = (fs::temp_directory_path() / "spireleap-damaged-save-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    data_ = root_ / "data";
    fs::create_directories(data_);
    WriteLevels();
  }
  // The resets are explicit because members are destroyed only after this body, when the folder
  // would already be gone. The error code keeps a failed removal from throwing out of the
  // destructor.
  ~DamagedSaveTest() override {
    sim_.reset();
    session_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Three one-enemy levels: the hero (+10) on his own tower, a +1 enemy on tower 1.
  void WriteLevels() {
    nlohmann::json items = nlohmann::json::array();
    // Damage values are signed text, not numbers. Floor 0 on tower 1 is where the drop "1:0"
    // lands.
    auto record = [](int id, int tower, const char* dame) {
      return nlohmann::json{{"id", id}, {"Tower", tower}, {"Floor", 0}, {"Dame", dame}, {"Weapon", 0}};
    };
    for (int level = 1; level <= 3; ++level)
      items.push_back({{"Level", level},
                       {"player", {record(0, 0, "+10")}},
                       {"enemies", {record(1, 1, "+1")}},
                       {"item", nlohmann::json::array()},
                       {"weapon", nlohmann::json::array()},
                       {"boss", nlohmann::json::array()}});
    levels_ = root_ / "levels.json";
    // A braced list of name and value pairs becomes a JSON object, while the braces around a
    // single record above make an array of one.
    std::ofstream(levels_) << nlohmann::json{{"Items", items}}.dump(1);
  }

  // A save as a finished run leaves it, with a few values in it.
  void WriteRealSave() {
    // Opening may hand back another kind of store, so the cast makes sure a real database is
    // written. The store is destroyed on return, before a test damages the file.
    std::unique_ptr<Engine::PreferenceStore> save = Engine::SqliteStore::Open(SavePath().string(), true);
    ASSERT_NE(dynamic_cast<Engine::SqliteStore*>(save.get()), nullptr);
    // Level 3 differs from the first level, so a start that reads 1 shows that this value was not
    // carried over.
    save->SetInt(LevelKey(), 3);
    save->SetInt("COIN_none_com.spireleap.game", 250);
    save->SetBool("MUSIC_none_com.spireleap.game", false);
    save->SetString("VERSION_none_com.spireleap.game", "010");
  }

  // Starts the game on `dataDir` as the app does and plays level kLevel up to its first drop.
  std::string StartGame(const fs::path& dataDir) {
    App::SessionOptions options;
    options.dataDir = dataDir.string();
    options.levelsFile = levels_.string();
    session_ = std::make_unique<App::GameSession>(options);
    std::string error;
    EXPECT_TRUE(Succeeds(session_->LoadLevels()));
    session_->Boot(false);
    // Read after the boot and before Start, so it reflects what the store gave and not the level
    // about to be played.
    levelBeforeStart_ = Data::GameData::Of(session_->world()).Level();
    sim_ = std::make_unique<App::Simulator>(*session_);
    return sim_->Start(kLevel);
  }

  // The hero drops on the enemy he outweighs.
  std::string PlayWinningDrop() {
    // Tower 1, floor 0 holds the +1 enemy, and the hero brings +10. A refused drop is recorded as
    // a failure here, and the returned state is then just the default one.
    App::Drop drop;
    EXPECT_TRUE(App::Drop::Parse("1:0", false, drop));
    App::MoveOutcome outcome;
    std::string error;
    auto dropped = sim_->Play(drop);
    EXPECT_TRUE(Succeeds(dropped));
    if (dropped) outcome = *dropped;
    return outcome.state;
  }

  fs::path SavePath() const { return data_ / Engine::kSaveFileName; }
  // Has to match the key the game itself uses, or the tests would seed and read a value the game
  // never touches.
  static std::string LevelKey() { return Data::StringHelper::LEVEL + "_none_" + Engine::AppInfo{}.identifier; }

  fs::path root_, data_, levels_;
  int levelBeforeStart_ = 0;
  std::unique_ptr<App::GameSession> session_;
  std::unique_ptr<App::Simulator> sim_;
};

// The name becomes part of the test's name, so it may hold only letters, digits and underscores. A
// plain function pointer takes only lambdas without captures.
struct Damage {
  const char* name;
  // Turns a real save (at `path`) into the damaged one.
  void (*apply)(const fs::path& path);
};

class DamagedSaveFileTest : public DamagedSaveTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaveFileTest, GameStartsFreshKeepsTheFileAsideAndPlays) {
  WriteRealSave();
  GetParam().apply(SavePath());
  // Taken before the start, because afterwards this path holds the fresh save.
  const std::string damaged = ReadBytes(SavePath());

  Engine::LogCapture log;
  EXPECT_EQ(StartGame(data_), "ready");
  EXPECT_TRUE(log.Contains("Preference store " + SavePath().string() + " is unusable")) << log.Text();
  EXPECT_TRUE(log.Contains("started a fresh one")) << log.Text();
  EXPECT_EQ(levelBeforeStart_, 1) << "the fresh save starts at the first level";

  std::vector<fs::path> aside = FilesStartingWith(data_, std::string(Engine::kSaveFileName) + ".damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), damaged) << "the damaged file is kept byte for byte";

  EXPECT_EQ(PlayWinningDrop(), "won");
  // Opened while the session is still alive, so the progress must have reached the file without
  // waiting for shutdown. A missing key gives 0 and fails.
  std::unique_ptr<Engine::PreferenceStore> fresh = Engine::SqliteStore::Open(SavePath().string(), true);
  EXPECT_GE(fresh->GetInt(LevelKey(), 0), kLevel) << "the fresh save keeps the progress of this run";
}

INSTANTIATE_TEST_SUITE_P(Saves, DamagedSaveFileTest,
                         testing::Values(Damage{"Garbage",
                                                [](const fs::path& path) {
                                                  std::string noise;
                                                  // The same bytes on every run: 13, 151, 38 and so
                                                  // on, each from 0 to 250. They do not begin with
                                                  // SQLite's header text.
                                                  for (int i = 0; i < 6000; ++i)
                                                    noise += static_cast<char>((i * 7919 + 13) % 251);
                                                  WriteBytes(path, noise);
                                                }},
                                         Damage{"TruncatedInsideItsTables",
                                                [](const fs::path& path) {
                                                  // The start of the file survives, but the cut falls
                                                  // inside a page: 16384 bytes would become 8292,
                                                  // which is 100 past a 4096-byte boundary.
                                                  fs::resize_file(path, fs::file_size(path) / 2 + 100);
                                                }},
                                         Damage{"HeaderOnly", [](const fs::path& path) { fs::resize_file(path, 100); }},
                                         Damage{"OverwrittenTablePage",
                                                [](const fs::path& path) {
                                                  std::string bytes = ReadBytes(path);
                                                  // Keeps the loop below inside the string, which must
                                                  // reach past byte 4607.
                                                  ASSERT_GT(bytes.size(), 4096u + 512u);
                                                  // With SQLite's default page size of 4096 this hits
                                                  // the start of the second page and leaves the header
                                                  // page intact.
                                                  for (size_t i = 4096; i < 4096 + 512; ++i) bytes[i] = '\xA5';
                                                  WriteBytes(path, bytes);
                                                }}),
                         [](const auto& test) { return test.param.name; });

TEST_F(DamagedSaveTest, LevelStoredAsTextReadsAsTheFirstLevelAndIsReplacedByPlay) {
  {
    // The inner scope ends this store before the game opens the same file.
    std::unique_ptr<Engine::PreferenceStore> save = Engine::SqliteStore::Open(SavePath().string(), true);
    save->SetString(LevelKey(), "seven");
  }
  Engine::LogCapture log;
  EXPECT_EQ(StartGame(data_), "ready");
  EXPECT_EQ(levelBeforeStart_, 1) << "a level of the wrong type reads as the default";
  // One bad value must not send the whole database down the path that sets a damaged file aside.
  EXPECT_FALSE(log.Contains("is unusable")) << "the database itself is sound: " << log.Text();
  EXPECT_TRUE(FilesStartingWith(data_, std::string(Engine::kSaveFileName) + ".damaged-").empty());

  EXPECT_EQ(PlayWinningDrop(), "won");
  session_.reset();
  std::unique_ptr<Engine::PreferenceStore> save = Engine::SqliteStore::Open(SavePath().string(), true);
  EXPECT_GE(save->GetInt(LevelKey(), 0), kLevel) << "play writes the level back as a number";
}

TEST_F(DamagedSaveTest, DataFolderThatIsAFileKeepsTheSaveInMemoryAndPlays) {
  const fs::path blocked = root_ / "not-a-folder";
  WriteBytes(blocked, "a file where the data folder should be");

  Engine::LogCapture log;
  EXPECT_EQ(StartGame(blocked), "ready");
  EXPECT_TRUE(log.Contains("cannot create its folder")) << log.Text();
  EXPECT_TRUE(log.Contains("keeping its values in memory for this run")) << log.Text();
  EXPECT_EQ(PlayWinningDrop(), "won");
  // Asked of the running session, since this run has no save file to reopen.
  EXPECT_GE(Data::GameData::Of(session_->world()).Level(), kLevel) << "progress is still kept for the run";
  EXPECT_EQ(ReadBytes(blocked), "a file where the data folder should be");
}

TEST_F(DamagedSaveTest, SaveThatIsAFolderIsLeftAloneAndTheGamePlays) {
  // The child folder makes the save path a folder that is not empty, and finding it afterwards
  // shows that nothing was moved or removed.
  fs::create_directories(SavePath() / "inside");

  Engine::LogCapture log;
  EXPECT_EQ(StartGame(data_), "ready");
  EXPECT_TRUE(log.Contains("Preference store " + SavePath().string() + " cannot be opened")) << log.Text();
  EXPECT_TRUE(fs::is_directory(SavePath() / "inside")) << "a folder is not ours to move";
  EXPECT_EQ(PlayWinningDrop(), "won");
}

}  // namespace
