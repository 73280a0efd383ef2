// Network reachability on this machine: reachable while a network interface other than
// loopback is up and has an address; a forced-offline setting overrides it. A poll keeps the
// world's app info in step with it, since the game reads reachability from there.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/services/reachability.h"
#include "platform/engine/world.h"

namespace Engine {

class LocalReachability : public NetworkReachability {
 public:
  explicit LocalReachability(bool forcedOffline = false) : forcedOffline_(forcedOffline) {}
  Reachability internetReachability() override;
  bool forcedOffline() const { return forcedOffline_; }

 private:
  bool forcedOffline_;
};

// Whether an interface other than loopback is up with an IPv4 or IPv6 address.
bool AnyNetworkInterfaceUp();

// Copies the world's reachability service into its app info now and then at most once a second
// of wall time, read at the start of a frame: asking the system walks every network interface,
// and headless runs play hundreds of game seconds in one of wall time. A world without the
// service is left as it is.
class ReachabilityPoll : public System {
 public:
  static constexpr Phase kPhase = Phase::Input;
  static constexpr double kIntervalSeconds = 1.0;
  // Seconds on a steady clock.
  using Clock = std::function<double()>;
  explicit ReachabilityPoll(World&);
  static ReachabilityPoll& Of(World& world) { return world.Context<ReachabilityPoll>(); }

  void Refresh(World& world);
  void Tick(World& world) override;
  // Replaces the wall clock (tests).
  void SetClock(Clock clock) { clock_ = std::move(clock); }

 private:
  Clock clock_;
  double nextAt_ = 0;
};

// Installs a LocalReachability in the world's services and starts the poll.
void InstallLocalReachability(World& world, bool forcedOffline);

}  // namespace Engine
