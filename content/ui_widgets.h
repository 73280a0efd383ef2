// Small builders the screens' content is laid out with: widgets, images, labels in the game's
// text looks, buttons with an icon and a caption, and the full-screen dimmer behind a panel.
#pragma once

#include <memory>

#include <string>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/skeleton_data.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/localized_label.h"
#include "platform/engine/ui/ui_canvas.h"
#include "platform/engine/ui/ui_skeleton.h"

namespace Content::Widgets {

// Larger than any screen band, so dimmers and the fade cover the whole window.
inline constexpr Engine::Vec2 kCoverSize{3000, 3000};

struct TextLook {
  float size = 56;
  Engine::Color color{1, 1, 1, 1};
  bool bold = true;
  Engine::Color outline{0, 0, 0, 0};
  float outlineWidth = 0;
  Engine::TextAlignment alignment = Engine::TextAlignment::Center;
};

// Bold white with a dark rim: readable over any background.
TextLook Caption(float size);
// Dark brown on the cream cards.
TextLook CardText(float size);

// Every button and toggle of the world clicks (the click sound through the sound manager).
// Done by Canvas; idempotent.
void InstallClickSound(Engine::World& world);

Engine::Object& Canvas(Engine::World& world, const std::string& name, int sortOrder, Engine::Object* parent = nullptr);
Engine::Object& Node(Engine::Object& parent, const std::string& name, Engine::Vec2 position, Engine::Vec2 size);
Engine::Image& AddImage(Engine::Object& node, const std::string& sprite, Engine::Color tint = {1, 1, 1, 1});
Engine::Object& ImageNode(Engine::Object& parent, const std::string& name, const std::string& sprite,
                          Engine::Vec2 position, Engine::Vec2 size, Engine::Color tint = {1, 1, 1, 1});
Engine::Label& AddLabel(Engine::Object& node, const std::string& text, const TextLook& look);
Engine::Label& LabelNode(Engine::Object& parent, const std::string& name, const std::string& text,
                         Engine::Vec2 position, Engine::Vec2 size, const TextLook& look);
// A label showing a term of the string table.
Engine::LocalizedLabel& TermNode(Engine::Object& parent, const std::string& name, const std::string& term,
                                 Engine::Vec2 position, Engine::Vec2 size, const TextLook& look);

// A button drawn with `sprite`; an icon on its left (or centred without a caption) and a
// caption term beside it, each optional.
Engine::Button& ButtonNode(Engine::Object& parent, const std::string& name, const std::string& sprite,
                           Engine::Vec2 position, Engine::Vec2 size, const std::string& icon = "",
                           const std::string& captionTerm = "", float captionSize = 58);
// The caption of a button made by ButtonNode, or none.
Engine::LocalizedLabel* ButtonCaption(Engine::Button& button);

// On screens of other shapes than 9:16: keeps a node at an edge of the screen's safe area
// ({0, 1} the top, {0, -1} the bottom), or makes a background cover the whole screen.
Engine::Object& KeepToEdge(Engine::Object& node, Engine::Vec2 edge);
Engine::Object& CoverScreen(Engine::Object& node);

// A dark layer over everything below it that takes the pointer, so a panel is modal.
Engine::Object& Dimmer(Engine::Object& parent, const std::string& name, float alpha);

// A rig of content/rigs/ (`path` without ".json", e.g. "hero_fists" or "mine/mine_worker");
// a rig that cannot be read is reported and drawn as nothing.
std::shared_ptr<const Engine::SkeletonData> LoadRig(Engine::World& world, const std::string& path);
// A figure of `rig` playing `animation`, its origin at `at`, `scale` pixels to the rig's unit.
Engine::UiSkeleton& Figure(Engine::Object& parent, const std::string& name, std::shared_ptr<const Engine::SkeletonData> rig,
                           Engine::Vec2 at, float scale, const char* animation);

}  // namespace Content::Widgets
