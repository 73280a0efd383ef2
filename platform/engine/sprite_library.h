// The one registry of named drawings of a world: world sprites and UI images look their
// drawing up here by name, so content registers each drawing once and everything shares it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/shape.h"
#include "platform/engine/world.h"

namespace Engine {

// An entry of the world's context.
class SpriteLibrary {
 public:
  static SpriteLibrary& Of(World& world) { return world.Context<SpriteLibrary>(); }

  // Registers a drawing under its name, replacing one already registered under it.
  void Add(Drawing drawing);
  // The drawing registered under `name`, or none. The pointer stays valid until the
  // library is destroyed; a later Add of the same name changes what it points at.
  const Drawing* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  size_t size() const { return drawings_.size(); }
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Drawing, std::less<>> drawings_;
};

}  // namespace Engine
