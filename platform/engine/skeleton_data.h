// Rig data shared by every skeleton made from it: bones with their rest pose, slots with
// their vector shapes, and animations (keyframes per bone and slot, named events at times).
// Built in code or loaded from our JSON rig format (skeleton_json.h, docs/RIG_FORMAT.md).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/easing.h"
#include "platform/engine/math.h"
#include "platform/engine/result.h"
#include "platform/engine/shape.h"

namespace Engine {

struct BoneData {
  bool operator==(const BoneData&) const = default;
  BoneData() = default;
  BoneData(std::string name_, int parent_ = -1, float x_ = 0, float y_ = 0, float rotation_ = 0, float scaleX_ = 1,
           float scaleY_ = 1)
      : name(std::move(name_)), parent(parent_), x(x_), y(y_), rotation(rotation_), scaleX(scaleX_), scaleY(scaleY_) {}

  std::string name;
  int parent = -1;  // index of an earlier bone; -1 for a root
  float x = 0, y = 0;
  float rotation = 0;  // degrees, counter-clockwise
  float scaleX = 1, scaleY = 1;
};

struct SlotData {
  bool operator==(const SlotData&) const = default;
  SlotData() = default;
  SlotData(std::string name_, int bone_, int drawOrder_ = 0, Color color_ = {})
      : name(std::move(name_)), bone(bone_), drawOrder(drawOrder_), color(color_) {}

  std::string name;
  int bone = 0;
  int drawOrder = 0;  // lower draws first; equal orders draw in slot order
  Color color;
  std::vector<Shape> shapes;  // in the bone's space
};

// How the value moves from a key to the next one.
struct KeyCurve {
  bool operator==(const KeyCurve&) const = default;
  enum class Kind { Linear, Stepped, Eased };
  Kind kind = Kind::Linear;
  Ease ease = Ease::Linear;  // for Kind::Eased

  static KeyCurve Stepped() { return {Kind::Stepped, Ease::Linear}; }
  static KeyCurve Eased(Ease e) { return {Kind::Eased, e}; }
};

template <class T>
struct Keyframe {
  bool operator==(const Keyframe&) const = default;
  Keyframe() = default;
  Keyframe(float time_, T value_, KeyCurve curve_ = {}) : time(time_), value(value_), curve(curve_) {}

  float time = 0;
  T value{};
  KeyCurve curve;
};

// Keys are relative to the bone's rest pose: translation adds to it, rotation adds degrees,
// scale multiplies.
struct BoneTimeline {
  bool operator==(const BoneTimeline&) const = default;
  int bone = 0;
  std::vector<Keyframe<Vec2>> translate;
  std::vector<Keyframe<float>> rotate;
  std::vector<Keyframe<Vec2>> scale;
};

// Colour keys replace the slot's colour; alpha keys then replace its alpha.
struct SlotTimeline {
  bool operator==(const SlotTimeline&) const = default;
  int slot = 0;
  std::vector<Keyframe<Color>> color;
  std::vector<Keyframe<float>> alpha;
};

// A named event at a time of an animation, with the values content gave it.
struct EventData {
  bool operator==(const EventData&) const = default;
  EventData() = default;
  EventData(std::string name_, float time_, int intValue_ = 0, float floatValue_ = 0, std::string stringValue_ = {})
      : name(std::move(name_)),
        time(time_),
        intValue(intValue_),
        floatValue(floatValue_),
        stringValue(std::move(stringValue_)) {}

  std::string name;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct Animation {
  bool operator==(const Animation&) const = default;
  Animation() = default;
  Animation(std::string name_, float duration_) : name(std::move(name_)), duration(duration_) {}

  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventData> events;  // kept by time once added to a SkeletonData

  // The timeline of a bone or slot, added on first use.
  BoneTimeline& Bone(int bone);
  SlotTimeline& Slot(int slot);
};

// The value of a timeline at a time: the first key's before it, the last key's after it.
Vec2 Sample(const std::vector<Keyframe<Vec2>>& keys, float time);
float Sample(const std::vector<Keyframe<float>>& keys, float time);
Color Sample(const std::vector<Keyframe<Color>>& keys, float time);

class SkeletonData {
 public:
  explicit SkeletonData(std::string name = {}) : name_(std::move(name)) {}

  // Builds the rig through the additions below, or says why it could not.
  using Fill = std::function<Result<>(SkeletonData&)>;
  // A rig made the first time anything of it is asked for: `fill` runs then, once, and the
  // reason it gives when it fails is kept as lastError(). The game ships dozens of rigs and a
  // level shows a handful; the others then cost nothing to read. Like every rig, it belongs
  // to the thread of its world.
  static std::shared_ptr<const SkeletonData> WhenUsed(std::string name, Fill fill);

  const std::string& name() const { return Ready().name_; }

  // Building. Each addition is checked; a bad one is refused, the reason logged as an error
  // and kept in lastError(): AddBone and AddSlot then return -1, AddAnimation false.
  int AddBone(BoneData bone);              // the parent must already exist; names are unique
  int AddSlot(SlotData slot);              // the bone must exist; names are unique
  bool AddAnimation(Animation animation);  // bones and slots must exist; key times and event
                                           // times must not decrease and lie in 0..duration
  const std::string& lastError() const { return Ready().lastError_; }

  const std::vector<BoneData>& bones() const { return Ready().bones_; }
  const std::vector<SlotData>& slots() const { return Ready().slots_; }
  const std::vector<Animation>& animations() const { return Ready().animations_; }
  // Slot indices, first drawn first.
  const std::vector<int>& drawOrder() const { return Ready().drawOrder_; }

  int FindBone(std::string_view name) const;  // -1 when missing
  int FindSlot(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;

 private:
  // The rig, made first when it waits for its fill.
  const SkeletonData& Ready() const {
    if (fill_) Make();
    return *this;
  }
  void Make() const;
  bool Refuse(std::string why);
  int RefuseBuild(std::string why);  // Refuse, for the additions that return an index
  std::string CheckAnimation(const Animation& animation) const;

  std::string name_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<Animation> animations_;
  std::vector<int> drawOrder_;
  std::string lastError_;
  // Only ever set on a rig made by WhenUsed, which is never a const object itself.
  mutable Fill fill_;
};

}  // namespace Engine
