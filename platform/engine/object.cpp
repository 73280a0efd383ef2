/*
 * Implements the object tree: nested transforms, components and their active state, and moves
 * between parents. Parents own their children, and an object owns its components; the world runs
 * the hooks and routines that the calls here ask for. A change of active state goes in two passes,
 * SetHierarchyFlag over the whole subtree and then PropagateActive, so hooks see settled flags.
 * Destruction is only marked here, with names left in the tokens for later Ref errors.
 */
#include "platform/engine/object.h"

#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/type_name.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Turns counterclockwise about z: (1, 0) by 90 degrees becomes (0, 1). Zero returns v exactly,
// without rounding.
Vec3 Rotate(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// ---- Transform ----

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

// Scale, then rotation, then offset, then the parent's own transform. With scale 2, rotation 90
// and position (5, 0), local (1, 0) goes to (2, 0), (0, 2) and (5, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
  Vec3 p = Rotate(scaled, localRotation_) + localPosition_;
  return parent() ? parent()->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost ancestor first: (5, 2) from that example goes
// back through (0, 2) and (2, 0) to (1, 0).
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent() ? parent()->InverseTransformPoint(world) : world;
  p = Rotate(p - localPosition_, -localRotation_);
  // An axis scaled to zero has lost its coordinate, so 0 is returned for it instead of an infinity
  // or NaN.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

Vec3 Transform::position() const { return parent() ? parent()->TransformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(Vec3 world) { localPosition_ = parent() ? parent()->InverseTransformPoint(world) : world; }

// A plain product per axis that ignores rotation. Under a parent scaled (2, 1), a child turned by
// 90 degrees reports 2 for x although its x axis is not stretched.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) {
    Vec3 ps = p->localScale_;
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

// The sum is not wrapped: 350 under a parent at 20 gives 370.
float Transform::rotation() const { return localRotation_ + (parent() ? parent()->rotation() : 0.0f); }

// ---- Component ----

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Updated before the hooks are asked for, so they read the new state. It goes through object_,
  // which Attach sets, so change the flag only on an attached component.
  activeAndEnabled_ = on && object_->activeInHierarchy();
  if (on)
    world().EnableHooks(this);
  else
    world().DisableHooks(this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(this, std::move(routine)); }
RoutineHandle Component::StartSequence(Routine routine) { return world().StartRoutine(this, std::move(routine), true); }
void Component::StopRoutine(const RoutineHandle& handle) { world().StopRoutine(handle); }
void Component::StopAllRoutines() { world().StopRoutinesOf(this); }
void Component::Invoke(std::function<void()> fn, float seconds) { world().Invoke(this, std::move(fn), seconds); }

// ---- Object ----

Object::Object(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

// Only a root's scene_ counts; SetParent clears it on an object that gets a parent.
Scene* Object::scene() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

// An object counts as its own child here, which is how SetParent also refuses an object as its own
// parent.
bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void Object::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  if (destroying_) {
    // It is kept with the object so the caller's pointer stays good until the object goes,
    // but it never wakes, is found by no GetComponent and reads as missing through a Ref.
    Log::Error("Refused to add " + TypeName(typeid(*raw)) + " to " + Describe(*this) + ": the object is destroyed");
    raw->destroying_ = true;
    raw->MarkDead();
    raw->Token()->object = Token();
    components_.push_back(std::move(c));
    return;
  }
  // raw stays valid after the move below, since only ownership changes hands. The flag is set
  // before the world learns of the component.
  raw->activeAndEnabled_ = raw->enabled_ && activeInHierarchy_;
  components_.push_back(std::move(c));
  world_.Register(raw);
}

void Object::MarkDestroying() {
  destroying_ = true;
  // What a Ref or listener left behind reports once these are gone (see TearDown too).
  Token()->name = name_;
  // Covers this object's own components; children are not visited here.
  for (auto& c : components_) {
    c->destroying_ = true;
    c->Token()->object = Token();
  }
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  const bool now = ComputedActive();
  // If the effective state comes out the same, only activeSelf_ has changed and no hook runs.
  if (was == now) return;
  SetHierarchyFlag(now);
  PropagateActive(now);
}

void Object::SetHierarchyFlag(bool active) {
  // The whole subtree reads its new state before any hook runs.
  activeInHierarchy_ = active;
  for (auto& c : components_) c->activeAndEnabled_ = active && c->enabled_;
  // A child switched off by itself keeps its false flag, and so does everything below it.
  for (auto& child : children_)
    if (child->activeSelf_) child->SetHierarchyFlag(active);
}

void Object::PropagateActive(bool nowActive) {
  // Called when this object's activeInHierarchy changed to nowActive.
  for (size_t i = 0; i < components_.size(); ++i) {
    // Walked by index with the size read again on each pass, because a hook may add components or
    // children and so reallocate the vector.
    Component* c = components_[i].get();
    if (nowActive)
      world_.Wake(c);
    else
      world_.DisableHooks(c);
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    Object* child = children_[i].get();
    if (child->activeSelf_) child->PropagateActive(nowActive);
  }
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Refused to parent " + Describe(*this) + " under " +
               (parent == this ? std::string("itself") : Describe(*parent)) + ": it would be its own ancestor");
    return;
  }
  if (parent && &parent->world_ != &world_) {
    // Each world frees, wakes and updates only its own objects.
    Log::Error("Refused to parent " + Describe(*this) + " under " + Describe(*parent) + ": it is of another world");
    return;
  }
  // Read while the old parent still applies. Only the position is kept; rotation and scale stay
  // local and may look different under the new parent.
  Vec3 world = transform_.position();
  const bool wasActive = activeInHierarchy_;
  // Also read before Detach: an object that becomes a root stays in the scene it was in, or goes
  // to the creation scene if it had none.
  Scene* targetScene = parent ? nullptr : scene();
  std::unique_ptr<Object> self = world_.Detach(this);
  if (parent) {
    parent_ = parent;
    scene_ = nullptr;
    parent->children_.push_back(std::move(self));
  } else {
    world_.AdoptRoot(targetScene ? targetScene : world_.CreationScene(), std::move(self));
  }
  // Example with an unscaled, unrotated parent at (10, 0) and a former root at (3, 0): true gives
  // local (-7, 0), false leaves local (3, 0) and moves it to (13, 0).
  if (worldPositionStays) transform_.setPosition(world);
  // Hooks come last, once the object has its new parent and position.
  const bool nowActive = ComputedActive();
  if (wasActive != nowActive) {
    SetHierarchyFlag(nowActive);
    PropagateActive(nowActive);
  }
}

std::string Object::Path() const {
  std::string path = name_;
  for (const Object* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
  return path;
}

std::string Describe(const Object& object) {
  std::string text = "\"" + object.Path() + "\"";
  const Scene* scene = object.scene();
  if (scene && !scene->name().empty()) text += " in scene \"" + scene->name() + "\"";
  return text;
}

std::string Describe(const Component& component) {
  return TypeName(typeid(component)) + " on " + Describe(component.gameObject());
}

// Depth first, so a match deep under the first child beats a direct second child. The object
// itself is not tested, and inactive ones are found too.
Object* Object::Find(const std::string& name) const {
  for (auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (Object* found = child->Find(name)) return found;
  }
  return nullptr;
}

}  // namespace Engine
