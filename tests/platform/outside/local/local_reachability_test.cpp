/*
 * Checks reachability that is forced offline, and the poll that copies a service's answer into the
 * world's app state. The poll test drives two clocks, the runner's game time and a hand-set wall
 * time, to show that only the wall time counts.
 */
#include "platform/outside/local/local_reachability.h"

#include <gtest/gtest.h>

#include "core/game_utils.h"
#include "platform/backends/headless/headless_runner.h"
#include "platform/engine/services/services.h"

namespace {

class SwitchableReachability : public Engine::NetworkReachability {
 public:
  Engine::Reachability now = Engine::Reachability::ViaLocalArea;
  // Counts the queries, so a test can tell a fresh answer from a kept one.
  int asked = 0;
  Engine::Reachability internetReachability() override {
    ++asked;
    return now;
  }
};

TEST(LocalReachabilityTest, ForcedOfflineIsNeverReachable) {
  Engine::LocalReachability offline(true);
  EXPECT_EQ(offline.internetReachability(), Engine::Reachability::NotReachable);
}

TEST(LocalReachabilityTest, InstallingForcedOfflineTakesTheGameOfflineAtOnce) {
  Engine::World world;
  Engine::InstallLocalReachability(world, true);
  EXPECT_EQ(world.app().reachability, Engine::Reachability::NotReachable);
  EXPECT_FALSE(Core::GameUtils::IsConnectionNetwork(world));
}

// The poll goes by the wall clock: however many game seconds a headless run plays, the system
// is asked at most once a second.
TEST(LocalReachabilityTest, PollFollowsTheServiceOnceASecondOfWallTime) {
  Engine::World world;
  Engine::HeadlessRunner runner(world);
  auto network = std::make_shared<SwitchableReachability>();
  Engine::ServicesOf(world).reachability = network;
  double wall = 100;
  // The clock is replaced before the first Refresh, so the poll's interval starts at wall time
  // 100.
  Engine::ReachabilityPoll::Of(world).SetClock([&wall] { return wall; });
  Engine::ReachabilityPoll::Of(world).Refresh(world);
  runner.Step();
  network->now = Engine::Reachability::NotReachable;
  runner.RunFor(30);  // game time only
  EXPECT_EQ(world.app().reachability, Engine::Reachability::ViaLocalArea);
  EXPECT_EQ(network->asked, 1);
  // At 100.9 less than a second has passed since 100; the further 0.1 completes it and brings the
  // second query.
  wall += 0.9;
  runner.Step();
  EXPECT_EQ(world.app().reachability, Engine::Reachability::ViaLocalArea);
  wall += 0.1;
  runner.Step();
  EXPECT_EQ(world.app().reachability, Engine::Reachability::NotReachable);
  EXPECT_EQ(network->asked, 2);
}

}  // namespace
