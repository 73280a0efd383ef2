/*
 * Builds a rig piece by piece, finds its parts by name and samples keyframe lists at a time. Each
 * addition is checked against what the rig already holds, so bones go in before the slots on them,
 * and both before the animations that key them; a refused piece leaves those lists as they were.
 * The additions and look-ups call Ready first, so a waiting fill runs before they touch the lists.
 */
#include "platform/engine/skeleton_data.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace Engine {
namespace {

Vec2 Mix(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
float Mix(float a, float b, float t) { return Lerp(a, b, t); }
Color Mix(Color a, Color b, float t) { return Lerp(a, b, t); }

// Linear keys of 10 at 0 s and 20 at 2 s, sampled at 0.5 s, have f = 0.25 and give 12.5.
template <class T>
T SampleKeys(const std::vector<Keyframe<T>>& keys, float time) {
  // T{} need not be a neutral value, such as 1 for a scale, so a caller for whom that matters must
  // test for keys first.
  if (keys.empty()) return T{};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than `time`. The two returns above ensure that it exists and has a
  // key before it. Of several keys at one time the last becomes `a`, so two keys at 1 s make a
  // jump there.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe<T>& k) { return t < k.time; });
  const Keyframe<T>& b = *next;
  const Keyframe<T>& a = *(next - 1);
  // The curve belongs to the key a stretch starts from; that of the last key is never used.
  if (a.curve.kind == KeyCurve::Kind::Stepped) return a.value;
  float span = b.time - a.time;
  float f = span > 0 ? (time - a.time) / span : 1;
  if (a.curve.kind == KeyCurve::Kind::Eased) f = EaseValue(a.curve.ease, f);
  return Mix(a.value, b.value, f);
}

// Returns an empty string when the keys are good. Equal times pass, as do keys exactly at 0 and at
// the duration.
template <class T>
std::string CheckKeys(const std::vector<Keyframe<T>>& keys, float duration, const std::string& where) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].time < 0 || keys[i].time > duration)
      return where + " key " + std::to_string(i) + " at " + std::to_string(keys[i].time) +
             " s lies outside the animation (0.." + std::to_string(duration) + " s)";
    if (i > 0 && keys[i].time < keys[i - 1].time)
      return where + " key " + std::to_string(i) + " comes before the key ahead of it";
  }
  return {};
}

}  // namespace

Vec2 Sample(const std::vector<Keyframe<Vec2>>& keys, float time) { return SampleKeys(keys, time); }
float Sample(const std::vector<Keyframe<float>>& keys, float time) { return SampleKeys(keys, time); }
Color Sample(const std::vector<Keyframe<Color>>& keys, float time) { return SampleKeys(keys, time); }

// The reference holds only until another bone's timeline is added, since push_back may move the
// vector. The index is checked later, by AddAnimation.
BoneTimeline& Animation::Bone(int bone) {
  for (auto& t : bones)
    if (t.bone == bone) return t;
  bones.push_back({});
  bones.back().bone = bone;
  return bones.back();
}

SlotTimeline& Animation::Slot(int slot) {
  for (auto& t : slots)
    if (t.slot == slot) return t;
  slots.push_back({});
  slots.back().slot = slot;
  return slots.back();
}

std::shared_ptr<const SkeletonData> SkeletonData::WhenUsed(std::string name, Fill fill) {
  auto data = std::make_shared<SkeletonData>(std::move(name));
  data->fill_ = std::move(fill);
  return data;
}

void SkeletonData::Make() const {
  // Taken out first: the additions the fill makes ask for the rig again, and must find it ready.
  Fill fill = std::move(fill_);
  // A moved-from std::function may still hold something, and Ready would then call Make again.
  fill_ = nullptr;
  auto& self = const_cast<SkeletonData&>(*this);
  // Pieces added before a failure stay in the rig.
  if (Result<> made = fill(self); !made) self.lastError_ = made.reason();
}

bool SkeletonData::Refuse(std::string why) {
  lastError_ = std::move(why);
  Log::Error("Skeleton \"" + name_ + "\": " + lastError_);
  return false;
}

int SkeletonData::RefuseBuild(std::string why) {
  Refuse(std::move(why));
  return -1;
}

int SkeletonData::AddBone(BoneData bone) {
  Ready();
  if (bone.name.empty()) return RefuseBuild("a bone needs a name");
  if (FindBone(bone.name) >= 0) return RefuseBuild("bone \"" + bone.name + "\" is defined twice");
  // Parents come first, so no cycle can form and one forward pass meets each parent before its
  // children. With 3 bones, -1 to 2 are allowed.
  if (bone.parent < -1 || bone.parent >= static_cast<int>(bones_.size()))
    return RefuseBuild("bone \"" + bone.name + "\" names a parent that is not defined before it");
  bones_.push_back(std::move(bone));
  return static_cast<int>(bones_.size()) - 1;
}

int SkeletonData::AddSlot(SlotData slot) {
  Ready();
  if (slot.name.empty()) return RefuseBuild("a slot needs a name");
  if (FindSlot(slot.name) >= 0) return RefuseBuild("slot \"" + slot.name + "\" is defined twice");
  if (slot.bone < 0 || slot.bone >= static_cast<int>(bones_.size()))
    return RefuseBuild("slot \"" + slot.name + "\" is on a bone that does not exist");
  slots_.push_back(std::move(slot));
  drawOrder_.push_back(static_cast<int>(slots_.size()) - 1);
  // The new slot is appended last and the sort is stable, so equal orders stay in slot order:
  // orders 5, 0, 5 give the list 1, 0, 2.
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                   [this](int a, int b) { return slots_[a].drawOrder < slots_[b].drawOrder; });
  return static_cast<int>(slots_.size()) - 1;
}

std::string SkeletonData::CheckAnimation(const Animation& a) const {
  const std::string prefix = "animation \"" + a.name + "\":";
  if (a.name.empty()) return "an animation needs a name";
  if (FindAnimation(a.name)) return prefix + " defined twice";
  // Written as a negation so that NaN is refused too.
  if (!(a.duration >= 0)) return prefix + " the duration must not be negative";
  for (const BoneTimeline& t : a.bones) {
    if (t.bone < 0 || t.bone >= static_cast<int>(bones_.size())) return prefix + " keys a bone that does not exist";
    const std::string where = prefix + " bone \"" + bones_[t.bone].name + "\"";
    for (const std::string& e :
         {CheckKeys(t.translate, a.duration, where + " translate"), CheckKeys(t.rotate, a.duration, where + " rotate"),
          CheckKeys(t.scale, a.duration, where + " scale")})
      if (!e.empty()) return e;
  }
  for (const SlotTimeline& t : a.slots) {
    if (t.slot < 0 || t.slot >= static_cast<int>(slots_.size())) return prefix + " keys a slot that does not exist";
    const std::string where = prefix + " slot \"" + slots_[t.slot].name + "\"";
    for (const std::string& e :
         {CheckKeys(t.color, a.duration, where + " color"), CheckKeys(t.alpha, a.duration, where + " alpha")})
      if (!e.empty()) return e;
  }
  for (const EventData& e : a.events)
    if (e.time < 0 || e.time > a.duration)
      return prefix + " event \"" + e.name + "\" at " + std::to_string(e.time) + " s lies outside the animation";
  return {};
}

bool SkeletonData::AddAnimation(Animation animation) {
  Ready();
  if (std::string why = CheckAnimation(animation); !why.empty()) return Refuse(std::move(why));
  // Events may arrive in any order; those at the same time keep the order they were given in.
  std::stable_sort(animation.events.begin(), animation.events.end(),
                   [](const EventData& a, const EventData& b) { return a.time < b.time; });
  animations_.push_back(std::move(animation));
  return true;
}

int SkeletonData::FindBone(std::string_view name) const {
  Ready();
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  Ready();
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer holds only until the next AddAnimation, which may move the vector.
const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  Ready();
  for (const Animation& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace Engine
