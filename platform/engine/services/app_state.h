// Tells the game when the application moves to the foreground or the background.
#pragma once

#include "platform/engine/event.h"

namespace Engine {

enum class AppState { Foreground, Background };

class AppStateNotifier {
 public:
  virtual ~AppStateNotifier() = default;
  // Raised on the main thread during a frame.
  Event<AppState> stateChanged;
};

}  // namespace Engine
