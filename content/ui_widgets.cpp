/*
 * Builds screen content out of engine objects and components. A builder creates a child object,
 * attaches what it needs and returns a reference, so calls can be nested. Node supplies the sized
 * Widget that the image, label, button, dimmer and figure builders start from, and ButtonNode
 * composes its icon and caption from the same helpers. Canvas makes the root of such a tree and
 * also hooks up the click sound of its world. KeepToEdge and CoverScreen are applied to a node
 * afterwards.
 */
#include "content/ui_widgets.h"

#include "platform/engine/ui/screen_anchor.h"

#include <algorithm>

#include "content/ui_sprites.h"
#include "feedback/sound.h"
#include "feedback/sound_manager.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/skeleton_json.h"
#include "platform/engine/ui/widget.h"
#include "platform/engine/world.h"

namespace Content::Widgets {

TextLook Caption(float size) {
  TextLook look;
  look.size = size;
  look.outline = Engine::Color::Hex(0x1B1B2F, 0.9f);
  // The rim grows with the text, so its proportion stays the same: size 58 gets an outline 5.22
  // wide.
  look.outlineWidth = size * 0.09f;
  return look;
}

// The outline keeps the TextLook defaults, fully transparent and of width 0, so this look has no
// rim.
TextLook CardText(float size) {
  TextLook look;
  look.size = size;
  look.color = Engine::Color::Hex(0x5A3414);
  return look;
}

void InstallClickSound(Engine::World& world) {
  Engine::InputSystem& input = world.Context<Engine::InputSystem>();
  // A handler that is already set stays in place, so a second canvas neither replaces nor doubles
  // the sound.
  if (input.uiClick) return;
  // The handler holds a reference to the world, so it must not be called after that world is gone.
  // The sound manager is looked up at each click, which lets one created after the canvas still be
  // found.
  input.uiClick = [&world] {
    // Only through a sound manager that is there: a click never makes one.
    if (world.FindObjectOfType<Feedback::SoundManager>())
      Feedback::Sound::PlaySound(world, Feedback::SoundData::BamNut);
  };
}

Engine::Object& Canvas(Engine::World& world, const std::string& name, int sortOrder, Engine::Object* parent) {
  InstallClickSound(world);
  Engine::Object* root = world.CreateObject(name, parent);
  root->AddComponent<Engine::UiCanvas>()->sortOrder = sortOrder;
  return *root;
}

Engine::Object& Node(Engine::Object& parent, const std::string& name, Engine::Vec2 position, Engine::Vec2 size) {
  Engine::Object* node = parent.world().CreateObject(name, &parent);
  node->transform().setLocalPosition({position.x, position.y, 0});
  // Dimmer fetches this Widget without a null check, so it has to be added to every node made
  // here.
  node->AddComponent<Engine::Widget>()->size = size;
  return *node;
}

Engine::Image& AddImage(Engine::Object& node, const std::string& sprite, Engine::Color tint) {
  Engine::Image* image = node.AddComponent<Engine::Image>();
  image->sprite = sprite;
  image->color = tint;
  return *image;
}

Engine::Object& ImageNode(Engine::Object& parent, const std::string& name, const std::string& sprite,
                          Engine::Vec2 position, Engine::Vec2 size, Engine::Color tint) {
  Engine::Object& node = Node(parent, name, position, size);
  AddImage(node, sprite, tint);
  return node;
}

Engine::Label& AddLabel(Engine::Object& node, const std::string& text, const TextLook& look) {
  Engine::Label* label = node.AddComponent<Engine::Label>();
  label->text = text;
  label->fontSize = look.size;
  label->color = look.color;
  label->bold = look.bold;
  label->outlineColor = look.outline;
  label->outlineWidth = look.outlineWidth;
  label->alignment = look.alignment;
  // A text longer than its place (a big number, a long name) is drawn smaller, never cut.
  label->shrinkToFit = true;
  return *label;
}

Engine::Label& LabelNode(Engine::Object& parent, const std::string& name, const std::string& text,
                         Engine::Vec2 position, Engine::Vec2 size, const TextLook& look) {
  return AddLabel(Node(parent, name, position, size), text, look);
}

Engine::LocalizedLabel& TermNode(Engine::Object& parent, const std::string& name, const std::string& term,
                                 Engine::Vec2 position, Engine::Vec2 size, const TextLook& look) {
  Engine::Label& label = LabelNode(parent, name, "", position, size, look);
  // The LocalizedLabel goes on the same object as the Label, so finding that object by name, as
  // ButtonCaption does, reaches the term as well.
  Engine::LocalizedLabel* localized = label.gameObject().AddComponent<Engine::LocalizedLabel>();
  localized->SetTerm(term);
  return *localized;
}

Engine::Button& ButtonNode(Engine::Object& parent, const std::string& name, const std::string& sprite,
                           Engine::Vec2 position, Engine::Vec2 size, const std::string& icon,
                           const std::string& captionTerm, float captionSize) {
  Engine::Object& node = ImageNode(parent, name, sprite, position, size);
  Engine::Button* button = node.AddComponent<Engine::Button>();
  const bool hasCaption = !captionTerm.empty();
  // The icon takes 60% of the button's height, capped at the width of kIconSize so that a tall
  // button does not enlarge it further.
  const float iconSide = std::min(size.y * 0.6f, UiSprites::kIconSize.x);
  const float margin = 30;
  // With a caption the icon sits at the left end and the caption is centred in what is left.
  float textLeft = -size.x * 0.5f + margin;
  if (!icon.empty()) {
    // Positions count from the button's centre. For a 400 by 100 button with an icon side of 60,
    // the left end is -170 and the icon centre -140; the text then starts at -98.
    const Engine::Vec2 at = hasCaption ? Engine::Vec2{textLeft + iconSide * 0.5f, 6} : Engine::Vec2{0, 6};
    ImageNode(node, "Icon", icon, at, {iconSide, iconSide}).GetComponent<Engine::Image>()->preserveAspect = true;
    textLeft += iconSide + 12;
  }
  if (hasCaption) {
    // The caption fills the span between textLeft and this right margin. In the 400 wide example
    // that is -98 to 170, so it is centred at 36 and 268 wide; without an icon it is centred at 0
    // and 340 wide.
    const float textRight = size.x * 0.5f - margin;
    TermNode(node, "Caption", captionTerm, {(textLeft + textRight) * 0.5f, 8}, {textRight - textLeft, size.y * 0.7f},
             Caption(captionSize));
  }
  return *button;
}

Engine::LocalizedLabel* ButtonCaption(Engine::Button& button) {
  // The name must match the one ButtonNode gives its caption node. A button built without a
  // caption term has no such child and yields null.
  Engine::Object* caption = button.gameObject().Find("Caption");
  return caption ? caption->GetComponent<Engine::LocalizedLabel>() : nullptr;
}

Engine::Object& Dimmer(Engine::Object& parent, const std::string& name, float alpha) {
  Engine::Object& node = ImageNode(parent, name, UiSprites::DIM, {0, 0}, kCoverSize, {0.02f, 0.02f, 0.08f, alpha});
  node.GetComponent<Engine::Widget>()->raycastTarget = true;
  return node;
}

std::shared_ptr<const Engine::SkeletonData> LoadRig(Engine::World& world, const std::string& path) {
  Engine::SkeletonLoad load = Engine::SkeletonJson::ReadFile(world.app().contentPath + "/content/rigs/" + path + ".json");
  if (load) return *load;
  Engine::Log::Error("Rig " + path + " not loaded: " + load.reason());
  auto empty = std::make_shared<Engine::SkeletonData>(path);
  empty->AddBone(Engine::BoneData("root"));
  return empty;
}

Engine::UiSkeleton& Figure(Engine::Object& parent, const std::string& name, std::shared_ptr<const Engine::SkeletonData> rig,
                           Engine::Vec2 at, float scale, const char* animation) {
  // The widget is 10 by 10 whatever the rig; the drawn scale is set through pixelsPerUnit below.
  Engine::Object& node = Node(parent, name, at, {10, 10});
  Engine::UiSkeleton* figure = node.AddComponent<Engine::UiSkeleton>();
  // The rig is shared and const, so several figures can use one loaded skeleton.
  figure->skeletonData = std::move(rig);
  figure->startingAnimation = animation;
  figure->pixelsPerUnit = scale;
  return *figure;
}

// Returns the node it was given, so the call can wrap a builder call in place.
Engine::Object& KeepToEdge(Engine::Object& node, Engine::Vec2 edge) {
  node.AddComponent<Engine::ScreenAnchor>()->edge = edge;
  return node;
}

Engine::Object& CoverScreen(Engine::Object& node) {
  node.AddComponent<Engine::ScreenAnchor>()->cover = true;
  return node;
}

}  // namespace Content::Widgets
