// Stat texts and their arithmetic, the short number format of every label, and the small
// world queries the board and the hero's drag share (pointer position, nearest floor, network).
#pragma once

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/engine/camera.h"
#include "platform/engine/live.h"
#include "platform/engine/math.h"

namespace Core {

class GameUtils {
 public:
  // The number after the operator; throws StatParseError when there is none.
  static int Stat(const std::string& stat);
  // The operator: the first character (one code point, possibly several bytes).
  static std::string Symbol(const std::string& stat);
  // `baseStat` with the text applied in wrapping 32-bit arithmetic; an unknown operator
  // leaves it as it is without reading the number.
  static int ApplyStat(int baseStat, const std::string& stat);
  // 9999, 10K, 1.23M, 2.147B: the short form shown by every label.
  static std::string ToKMB(std::int64_t num);

  // The main camera of `world`, looked up anew on every read.
  static Engine::Camera* MainCam(Engine::World& world);
  // The pointer in `world`'s space, offset by (x, y), at depth z. Throws without a main camera.
  static Engine::Vec3 MousePosition(Engine::World& world, float x, float y, float z);
  // The floor of `list` nearest to the pointer of `world` in the plane; missing entries are
  // skipped and a tie keeps the earlier floor. Entries are Engine::Ref<F> or F*, where F has
  // Position() giving its world position.
  template <class List>
  static auto NearestCell(Engine::World& world, const List& list);
  // True when `world`'s device has any internet reachability; logs the failure otherwise.
  static bool IsConnectionNetwork(Engine::World& world);

 private:
  template <class F>
  static F* Resolve(const Engine::Ref<F>& ref) {
    return ref.get();
  }
  template <class F>
  static F* Resolve(F* pointer) {
    return pointer;
  }
};

template <class List>
auto GameUtils::NearestCell(Engine::World& world, const List& list) {
  using Floor = std::remove_pointer_t<decltype(Resolve(*std::begin(list)))>;
  Floor* best = nullptr;
  if (std::empty(list)) return best;
  const Engine::Vec3 pointer = MousePosition(world, 0, 0, 0);
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& entry : list) {
    Floor* floor = Resolve(entry);
    if (!floor) continue;
    float distance = Engine::Distance2D(floor->Position(), pointer);
    if (distance < bestDistance) {
      best = floor;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace Core
