/*
 * Keeps the drawings in an ordered map keyed by each drawing's own name, so Find is a tree search
 * and Names comes back in sorted order.
 */
#include "platform/engine/sprite_library.h"

#include <utility>

namespace Engine {

void SpriteLibrary::Add(Drawing drawing) {
  auto it = drawings_.find(drawing.name);
  if (it != drawings_.end()) {
    it->second = std::move(drawing);
    return;
  }
  // The key is a copy, so the drawing moved into the map keeps its name.
  std::string name = drawing.name;
  drawings_.emplace(std::move(name), std::move(drawing));
}

const Drawing* SpriteLibrary::Find(std::string_view name) const {
  auto it = drawings_.find(name);
  return it == drawings_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(drawings_.size());
  for (const auto& [name, drawing] : drawings_) names.push_back(name);
  return names;
}

}  // namespace Engine
