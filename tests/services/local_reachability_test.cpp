/*
 * Checks that forced offline mode holds from the moment it is installed, and that the reachability
 * stored in the world follows a changing service with a delay of up to about a second.
 */
#include "platform/local/local_reachability.h"

#include <gtest/gtest.h>

#include "core/game_utils.h"
#include "platform/headless/headless_runner.h"
#include "platform/services/services.h"

namespace {

class SwitchableReachability : public Engine::NetworkReachability {
 public:
  Engine::Reachability now = Engine::Reachability::ViaLocalArea;
  Engine::Reachability internetReachability() override { return now; }
};

TEST(LocalReachabilityTest, ForcedOfflineIsNeverReachable) {
  Engine::LocalReachability offline(true);
  EXPECT_EQ(offline.internetReachability(), Engine::Reachability::NotReachable);
}

TEST(LocalReachabilityTest, InstallingForcedOfflineTakesTheGameOfflineAtOnce) {
  Engine::World world;
  Engine::InstallLocalReachability(world, true);
  EXPECT_EQ(world.app().reachability, Engine::Reachability::NotReachable);
  EXPECT_FALSE(XAL::Core::GameUtils::IsConnectionNetwork());
}

TEST(LocalReachabilityTest, PollFollowsTheServiceAboutOnceASecond) {
  Engine::World world;
  Engine::HeadlessRunner runner(world);
  auto network = std::make_shared<SwitchableReachability>();
  Engine::ServicesOf(world).reachability = network;
  // Gives the world a known starting value from the switchable service, so the later change can be
  // told from the initial state.
  Engine::ReachabilityPoll::Of(world).Refresh(world);
  runner.Step();
  network->now = Engine::Reachability::NotReachable;
  // Half a second after the change the old value still stands; 0.5 + 0.6 = 1.1 s passes the
  // one-second interval, so the second run sees the new one.
  runner.RunFor(0.5);
  EXPECT_EQ(world.app().reachability, Engine::Reachability::ViaLocalArea);
  runner.RunFor(0.6);
  EXPECT_EQ(world.app().reachability, Engine::Reachability::NotReachable);
}

}  // namespace
