/*
 * Asks the browser anew on each call, unless forced offline.
 */
#include "platform/backends/web/web_reachability.h"

#include <emscripten/emscripten.h>

// Only an exact false counts as offline; undefined gives 1.
EM_JS(int, spireleap_online, (), { return navigator.onLine === false ? 0 : 1; });

namespace Engine {

Reachability WebReachability::internetReachability() {
  if (forcedOffline_) return Reachability::NotReachable;
  return spireleap_online() ? Reachability::ViaLocalArea : Reachability::NotReachable;
}

}  // namespace Engine
