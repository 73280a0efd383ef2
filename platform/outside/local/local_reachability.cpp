/*
 * Works out reachability from the machine's network interfaces and copies it into the world's app
 * info. Tick calls Refresh once the interval has passed, and Refresh asks the installed service,
 * logs a change and sets the next time. Installing the service refreshes at once, so the app info
 * is filled in before the first Tick.
 */
#include "platform/outside/local/local_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>

#include "platform/engine/log.h"
#include "platform/engine/services/services.h"

namespace Engine {

bool AnyNetworkInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // An interface may come without an address, so the null check must precede the read of
    // sa_family.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
    int family = i->ifa_addr->sa_family;
    up = family == AF_INET || family == AF_INET6;
  }
  // The loop leaves list at the head, which is what freeifaddrs needs to release every entry.
  freeifaddrs(list);
  return up;
}

Reachability LocalReachability::internetReachability() {
  if (forcedOffline_) return Reachability::NotReachable;
  return AnyNetworkInterfaceUp() ? Reachability::ViaLocalArea : Reachability::NotReachable;
}

ReachabilityPoll::ReachabilityPoll(World&)
    : clock_([] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }) {}

void ReachabilityPoll::Refresh(World& world) {
  auto reachability = ServicesOf(world).reachability;
  // Without a service nextAt_ stays as it was, so a due Tick looks again each time.
  if (!reachability) return;
  Reachability now = reachability->internetReachability();
  if (now != world.app().reachability)
    Log::Info(now == Reachability::NotReachable ? "Network: not reachable" : "Network: reachable");
  world.app().reachability = now;
  // Counted from the clock after the query: one that ends at 12.4 s allows the next at 13.4 s.
  nextAt_ = clock_() + kIntervalSeconds;
}

void ReachabilityPoll::Tick(World& world) {
  if (clock_() >= nextAt_) Refresh(world);
}

void InstallLocalReachability(World& world, bool forcedOffline) {
  ServicesOf(world).reachability = std::make_shared<LocalReachability>(forcedOffline);
  ReachabilityPoll::Of(world).Refresh(world);
}

}  // namespace Engine
