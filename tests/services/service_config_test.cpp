/*
 * Checks how the account values travel from a JSON file and the environment into the config, where
 * empty text means unset. Tests write their own temporary file and then load it; the environment
 * wins over the file. A missing file, a pipe or an endless device gives unset values instead of a
 * failure, and the log tells whether a value is set without showing it.
 */
#include "services/service_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/ads_content.h"
#include "platform/engine/log.h"

namespace {

using Services::ServiceConfig;

class ServiceConfigTest : public testing::Test {
 public:
  ServiceConfigTest() {
    // One file per test: CTest runs the tests of this fixture side by side.
    path = (std::filesystem::path(testing::TempDir()) /
            ("spireleap-service-config-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
             ".json"))
               .string();
    // The environment overrides the file, so variables inherited from the shell would hide what a
    // test writes.
    for (const char* v : {ServiceConfig::kAppKeyVariable, ServiceConfig::kAppOpenUnitVariable,
                          ServiceConfig::kAttributionTokenVariable})
      unsetenv(v);
  }
  ~ServiceConfigTest() override {
    // Also removes the pipe one test creates here; a path that does not exist is no error.
    std::filesystem::remove(path);
    unsetenv(ServiceConfig::kAppKeyVariable);
  }
  // The temporary stream closes at the end of the statement, so the text is in the file before
  // Load opens it.
  void Write(const std::string& text) { std::ofstream(path) << text; }

  std::string path;
};

TEST_F(ServiceConfigTest, ReadsTheFileAndLogsOnlyWhetherEachValueIsSet) {
  Write(R"({"adMediationAppKey": "key-abc", "appOpenAdUnitId": "unit-xyz", "attributionAppToken": ""})");
  Engine::LogCapture log;
  ServiceConfig config = ServiceConfig::Load(path);
  EXPECT_EQ(config.adMediationAppKey, "key-abc");
  EXPECT_EQ(config.appOpenAdUnitId, "unit-xyz");
  EXPECT_EQ(config.attributionAppToken, "");
  EXPECT_TRUE(log.Contains("Ad mediation app key set"));
  EXPECT_TRUE(log.Contains("Attribution app token not set"));
  EXPECT_FALSE(log.Contains("key-abc"));
  EXPECT_FALSE(log.Contains("unit-xyz"));
}

TEST_F(ServiceConfigTest, EnvironmentOverridesTheFile) {
  Write(R"({"adMediationAppKey": "from-file"})");
  setenv(ServiceConfig::kAppKeyVariable, "from-environment", 1);
  EXPECT_EQ(ServiceConfig::Load(path).adMediationAppKey, "from-environment");
}

TEST_F(ServiceConfigTest, MissingFileLeavesEverythingUnsetAndSaysSo) {
  Engine::LogCapture log;
  ServiceConfig config = ServiceConfig::Load(path + ".missing");
  EXPECT_TRUE(config.adMediationAppKey.empty() && config.appOpenAdUnitId.empty() && config.attributionAppToken.empty());
  EXPECT_TRUE(log.Contains("local mode"));
}

// A device that never ends or a pipe nobody writes to in the settings' place is not read
// without end nor waited on: the services run in their local mode.
TEST_F(ServiceConfigTest, APipeOrADeviceInItsPlaceDoesNotHoldTheBoot) {
  // Opening a pipe for reading normally blocks until a writer appears, so simply getting through
  // the loop is part of the check.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  for (const std::string& place : {std::string("/dev/zero"), path}) {
    ServiceConfig config = ServiceConfig::Load(place);
    EXPECT_TRUE(config.adMediationAppKey.empty() && config.appOpenAdUnitId.empty() && config.attributionAppToken.empty())
        << place;
    const Engine::HouseAdSettings settings = Content::ReadHouseAdSettings(place);
    EXPECT_EQ(settings.readySeconds, Engine::HouseAdSettings{}.readySeconds) << place;
  }
}

TEST_F(ServiceConfigTest, ShippedSettingsCarryNoAccountValues) {
  // Reads the file in the source tree; with the variables cleared by the fixture, nothing else can
  // supply a value.
  ServiceConfig config = ServiceConfig::Load((std::filesystem::path(SPIRELEAP_SOURCE_DIR) / ServiceConfig::kFile).string());
  EXPECT_TRUE(config.adMediationAppKey.empty());
  EXPECT_TRUE(config.appOpenAdUnitId.empty());
  EXPECT_TRUE(config.attributionAppToken.empty());
}

}  // namespace
