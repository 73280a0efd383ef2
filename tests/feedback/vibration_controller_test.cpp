/*
 * Sends pulses through VibrationController and checks that they reach the vibrator of the world
 * passed in, unless GameData's vibration setting is off. The worlds hold a recording fake, a
 * LocalVibrator put in by hand, or no vibrator, in which case the call must pass without an error.
 */
#include "feedback/vibration_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/game_data.h"
#include "platform/outside/fakes/fake_services.h"
#include "platform/outside/local/local_vibrator.h"
#include "platform/engine/log.h"
#include "platform/engine/services/services.h"
#include "platform/engine/world.h"

using Feedback::VibrationController;

namespace {

struct VibrationCase {
  bool setting;
  // The whole list is compared, so a pulse sent twice fails as well as one that is missing.
  std::vector<int64_t> pulses;
};

class VibrationSetting : public testing::TestWithParam<VibrationCase> {};

TEST_P(VibrationSetting, APulseReachesTheVibratorOnlyWhenVibrationIsOn) {
  const VibrationCase c = GetParam();
  Engine::World world;
  Engine::FakeServices fakes = Engine::InstallFakeServices(world);
  Data::GameData::Of(world).SetVibration(c.setting);
  VibrationController::Vibrate(world, 30);
  EXPECT_EQ(fakes.vibrator->pulses, c.pulses);
}

INSTANTIATE_TEST_SUITE_P(Settings, VibrationSetting,
                         testing::Values(VibrationCase{false, {}}, VibrationCase{true, {30}}),
                         [](const testing::TestParamInfo<VibrationCase>& test) {
                           return test.param.setting ? "On" : "Off";
                         });

TEST(VibrationControllerTest, EachWorldUsesItsOwnVibrator) {
  std::vector<int64_t> first;
  {
    Engine::World world;
    Engine::FakeServices fakes = Engine::InstallFakeServices(world);
    // The setting is not touched here, so this also relies on vibration being on by default.
    VibrationController::Vibrate(world, 30);
    first = fakes.vibrator->pulses;
  }
  Engine::World world;
  Engine::FakeServices fakes = Engine::InstallFakeServices(world);
  // A different length tells the worlds apart: a vibrator shared between them would hold 30 and
  // 45.
  VibrationController::Vibrate(world, 45);
  EXPECT_EQ(first, std::vector<int64_t>{30});
  EXPECT_EQ(fakes.vibrator->pulses, std::vector<int64_t>{45});
}

TEST(VibrationControllerTest, WithoutAVibratorNothingHappens) {
  Engine::World world;
  Engine::LogCapture log;
  VibrationController::Vibrate(world, 30);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << log.Text();
}

TEST(LocalVibratorTest, APulseIsLoggedAndHandedToTheRumble) {
  Engine::World world;
  std::vector<int64_t> rumbled;
  auto vibrator = std::make_shared<Engine::LocalVibrator>();
  Engine::ServicesOf(world).vibrator = vibrator;
  Engine::LogCapture log;
  VibrationController::Vibrate(world, 30);
  EXPECT_TRUE(log.Contains("debug: Vibrate 30 ms")) << log.Text();
  // The first pulse came before any rumble was set and was only logged. It is not replayed, so
  // just one 30 is collected.
  vibrator->SetRumble([&](int64_t ms) { rumbled.push_back(ms); });
  VibrationController::Vibrate(world, 30);
  EXPECT_EQ(rumbled, std::vector<int64_t>{30});
}

}  // namespace
