// The change of a power floated up from where it came (+14 from an enemy taken in, -8 where
// an arrow struck, x2 from a potion). It lives on its own object, rises, fades and removes
// itself; nothing waits for it.
#pragma once

#include <string>

#include "platform/engine/math.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"

namespace Item {

class StatPopup : public Engine::Component {
 public:
  Engine::Ref<Engine::WorldLabel> label;
  float lifetime = 0.9f;  // seconds from shown to gone
  float rise = 1.1f;      // world units it climbs over its life
  Engine::Color gain{0.55f, 1, 0.45f, 1};
  Engine::Color loss{1, 0.42f, 0.38f, 1};
  Engine::Color gainBadge{0.08f, 0.32f, 0.12f, 0.9f};
  Engine::Color lossBadge{0.42f, 0.06f, 0.1f, 0.9f};

  // Shows `text`, coloured as a gain or a loss.
  void Show(const std::string& text, bool isGain);
  float age() const { return age_; }

  // The change of a power from `before` to `after` caused by the stat text `cause`, as a
  // player reads it: a product or a quotient keeps its operator (x2, ÷3), anything else is
  // the signed difference (+14, -8). Empty when nothing changed.
  static std::string ChangeText(long long before, long long after, const std::string& cause);

 protected:
  void Update() override;

 private:
  float age_ = 0;
  Engine::Vec3 start_;
};

}  // namespace Item
