/*
 * Feeds configuration files to the local remote config and checks which values show, and when. A
 * fetch only reads the values and Activate makes them visible, with the defaults filling gaps.
 * Files that can't be used must fail the fetch with a reason that names the path. The later tests
 * install the full services and look at what an ad manager takes from the configuration.
 */
#include "platform/outside/local/local_remote_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/services/services.h"
#include "services/ads_manager.h"
#include "tests/platform/outside/local/local_fixture.h"

namespace AdsTest {
namespace {

using Engine::LocalRemoteConfig;

class LocalRemoteConfigTest : public LocalServicesFixture {
 public:
  // Creates the folder first, because the fixture removes it and a stream can't create it. The
  // temporary stream closes at the end of its statement, so the text is on disk before the path is
  // returned.
  std::string Write(const std::string& text) {
    std::filesystem::create_directories(dataDir);
    std::string path = (dataDir / "remote.json").string();
    std::ofstream(path) << text;
    return path;
  }

  // Fetches and reports whether the fetch succeeded.
  bool Fetch(LocalRemoteConfig& config) {
    bool completed = false;
    config.FetchAsync(std::chrono::seconds(0), [&completed] { completed = true; });
    EXPECT_FALSE(completed) << "the completion waits for the main thread's next turn";
    runner.Step();
    EXPECT_TRUE(completed);
    return config.LastFetchSucceeded();
  }
};

// Values read as text whatever their type: the default 15 gives "15" and the file's number 0 gives
// "0". Time_ResumeGame turns from "15" to "30" only at Activate, and a key found in neither place
// reads as empty.
TEST_F(LocalRemoteConfigTest, FetchedValuesShowOnlyAfterActivation) {
  LocalRemoteConfig config(world, Write(R"({"Time_ResumeGame": "30", "AdSetting_ResumeGame": 0})"));
  config.SetDefaults({{"Time_ResumeGame", int64_t{15}}, {"CMP_RESET_GAME", std::string("5,8")}});
  ASSERT_TRUE(Fetch(config));
  EXPECT_EQ(config.GetString("Time_ResumeGame"), "15");
  config.Activate();
  EXPECT_EQ(config.GetString("Time_ResumeGame"), "30");
  EXPECT_EQ(config.GetString("AdSetting_ResumeGame"), "0");
  EXPECT_EQ(config.GetString("CMP_RESET_GAME"), "5,8") << "the default stands in for a missing server value";
  EXPECT_EQ(config.GetString("level_show_rate"), "");
}

struct BadFileCase {
  const char* name;
  const char* text;   // the file's text; nullptr: the path below instead
  const char* path;   // "{dir}" is the data folder; nullptr with no text: no file at all
  const char* error;  // a part of the reason given
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class LocalRemoteConfigFailureTest : public LocalRemoteConfigTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(LocalRemoteConfigFailureTest, FailsTheFetchSayingWhy) {
  std::filesystem::create_directories(dataDir);
  std::string path = (dataDir / "missing.json").string();
  if (GetParam().text) {
    path = Write(GetParam().text);
  } else if (GetParam().path) {
    path = GetParam().path;
    // Swaps the five characters of "{dir}" for the data folder: "{dir}/remote.fifo" becomes the
    // folder's remote.fifo, and a bare "{dir}" becomes the folder itself.
    if (path.rfind("{dir}", 0) == 0) path = dataDir.string() + path.substr(5);
  }
  // The path's ending selects the file to prepare. The file must exist before resize_file can grow
  // it; 2 MB is twice the 1024 KB limit. The size check keeps the subtraction below from wrapping
  // on a short path.
  if (path.size() > 6 && path.compare(path.size() - 6, 6, ".large") == 0) {
    std::ofstream(path) << "{";
    std::filesystem::resize_file(path, 2 * 1024 * 1024);
  }
  // With no writer at the other end, an ordinary blocking open of this pipe would hang, so the
  // reader needs its own time limit.
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".fifo") == 0) mkfifo(path.c_str(), 0600);
  const Engine::Result<Engine::ConfigDefaults> read = LocalRemoteConfig::ReadFile(path);
  ASSERT_FALSE(read);
  const std::string& error = read.reason();
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  LocalRemoteConfig config(world, path);
  EXPECT_FALSE(Fetch(config));
}

// The first field becomes part of the test's name, so it must be unique and free of spaces.
// /dev/zero never ends, so its size can't be known before reading.
INSTANTIATE_TEST_SUITE_P(
    Files, LocalRemoteConfigFailureTest,
    testing::Values(BadFileCase{"Missing", nullptr, nullptr, "cannot open"},
                    BadFileCase{"NotJson", "Time_ResumeGame=30", nullptr, "is not a JSON object"},
                    BadFileCase{"NotAnObject", "[1, 2]", nullptr, "is not a JSON object"},
                    BadFileCase{"NestedValue", R"({"Time_ResumeGame": {"value": 30}})", nullptr,
                                "\"Time_ResumeGame\" is neither a text nor an integer"},
                    BadFileCase{"Folder", nullptr, "{dir}", "is a folder, not a configuration file"},
                    BadFileCase{"EndlessDevice", nullptr, "/dev/zero", "is larger than 1024 KB"},
                    BadFileCase{"LargeFile", nullptr, "{dir}/remote.large", "is larger than 1024 KB"},
                    BadFileCase{"PipeNobodyWritesTo", nullptr, "{dir}/remote.fifo", "gave nothing within 5 s"}),
    [](const auto& test) { return test.param.name; });

TEST_F(LocalRemoteConfigTest, OfflineFetchFails) {
  world.app().reachability = Engine::Reachability::NotReachable;
  LocalRemoteConfig config(world, Write(R"({"Time_ResumeGame": "30"})"));
  EXPECT_FALSE(Fetch(config));
}

TEST_F(LocalServicesFixture, AdManagerReadsTheShippedServerValues) {
  Install();
  world.BeginConstruction();
  auto* ads = world.CreateObject("AdsManager")->AddComponent<::Services::AdsManager>();
  world.EndConstruction();
  runner.Step();
  // No file is overridden here, so these numbers mirror the configuration that Install uses by
  // default; a change there must be repeated here.
  EXPECT_EQ(ads->Timer_Resume, 30);
  EXPECT_EQ(ads->AdSetting_Resume, 1);
  EXPECT_EQ(ads->SettingShowCMP, (std::vector<int32_t>{5, 8, 15, 19, 24}));
  EXPECT_EQ(ads->SettingShowRate, (std::vector<int32_t>{4, 10, 26, 56, 100, 186}));
  EXPECT_FALSE(ads->adsTestMode);
}

TEST_F(LocalServicesFixture, OverriddenConfigurationFileThatIsMissingLeavesTheRunWithoutAds) {
  Content::LocalAdServiceOptions options;
  options.remoteConfigFile = (dataDir / "nowhere.json").string();
  Install(options);
  world.BeginConstruction();
  auto* ads = world.CreateObject("AdsManager")->AddComponent<::Services::AdsManager>();
  world.EndConstruction();
  runner.RunFor(5);
  // Not the 30 of the default configuration: a missing override is not replaced by that file.
  EXPECT_EQ(ads->Timer_Resume, 10);
  EXPECT_FALSE(ads->IsAdAvailable());
  EXPECT_FALSE(ads->IsAvailableVideo());
}

// A version setting that names this version but not its test-mode part is reported with the
// file it came from and its key.
TEST_F(LocalServicesFixture, ABadServerValueIsReportedWithItsFileAndKey) {
  std::filesystem::create_directories(dataDir);
  const std::string file = (dataDir / "remote.json").string();
  std::ofstream(file) << R"({"Ads_Config_Version": "010"})";
  // Without its dots this version is 010, exactly the setting's text, so nothing is left in the
  // setting for the test-mode part.
  world.app().version = "0.1.0";
  Content::LocalAdServiceOptions options;
  options.remoteConfigFile = file;
  Install(options);
  Engine::LogCapture log;
  world.BeginConstruction();
  world.CreateObject("AdsManager")->AddComponent<::Services::AdsManager>();
  world.EndConstruction();
  runner.RunFor(1);
  EXPECT_TRUE(log.Contains(file + ": \"Ads_Config_Version\" is \"010\": it names this version (010)"));
  // This is the text libstdc++ puts in its own out-of-range errors; the log must carry the
  // readable reason instead.
  EXPECT_FALSE(log.Contains("_M_range_check"));
}

}  // namespace
}  // namespace AdsTest
