// Scene objects, their transforms and their components, with the usual lifecycle:
// created (Awake), enabled, first update (Start), every frame, disabled, destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/live.h"
#include "platform/engine/math.h"

namespace Engine {

class Object;
class Component;
class Scene;
class World;
class Routine;
class RoutineHandle;

// Position, scale and a rotation about z, relative to the parent object.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Object& gameObject() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  float localRotation() const { return localRotation_; }  // degrees, counter-clockwise
  void setLocalRotation(float degrees) { localRotation_ = degrees; }

  Vec3 position() const;  // world position
  void setPosition(Vec3 world);
  Vec3 lossyScale() const;
  float rotation() const;  // world rotation in degrees

  // Local point of this transform to world space and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

 private:
  Object& owner_;
  Vec3 localPosition_{};
  Vec3 localScale_{1, 1, 1};
  float localRotation_ = 0;
};

class Component : public Live {
 public:
  Component() = default;
  ~Component() override;

  Object& gameObject() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Kept as a flag, up to date as the component and its object's tree change, since the
  // frame loop and every system ask it of every component every frame.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }

  // Routines owned by this component stop when it is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  // A routine that also goes on while this object is switched off, ending only when this
  // component is destroyed or it is stopped: for a sequence of steps that must finish, such
  // as a turn of the game.
  RoutineHandle StartSequence(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  // Runs fn after `seconds` of game time unless this component is destroyed first.
  void Invoke(std::function<void()> fn, float seconds);

  template <class T>
  T* GetComponent() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend class World;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroying_ = false;
  bool activeAndEnabled_ = false;
  // The class keeps the engine's empty Update / LateUpdate, so the frame loop need not visit it.
  bool engineUpdate_ = false;
  bool engineLateUpdate_ = false;
  uint64_t serial_ = 0;  // creation order in its world
};

// A read-only view of owned objects that yields plain pointers, in order.
class ObjectList {
 public:
  using Owned = std::vector<std::unique_ptr<Object>>;
  class iterator {
   public:
    explicit iterator(Owned::const_iterator it) : it_(it) {}
    Object* operator*() const { return it_->get(); }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator!=(const iterator& o) const { return it_ != o.it_; }

   private:
    Owned::const_iterator it_;
  };
  explicit ObjectList(const Owned& owned) : owned_(owned) {}
  iterator begin() const { return iterator(owned_.begin()); }
  iterator end() const { return iterator(owned_.end()); }
  size_t size() const { return owned_.size(); }
  Object* operator[](size_t i) const { return owned_[i].get(); }

 private:
  const Owned& owned_;
};

class Object : public Live {
 public:
  Object(World& world, std::string name);
  ~Object() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  World& world() const { return world_; }
  Scene* scene() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // Self and every parent active (kept up to date as flags and parents change).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Object* parent() const { return parent_; }
  ObjectList children() const { return ObjectList(children_); }
  int childCount() const { return static_cast<int>(children_.size()); }
  Object* child(int i) const { return children_[i].get(); }
  // Moves this object under `parent` (nullptr: the scene's top level). Keeps the local
  // position unless worldPositionStays is set.
  void SetParent(Object* parent, bool worldPositionStays = false);
  bool IsChildOf(const Object* ancestor) const;
  bool destroying() const { return destroying_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    // Known from the type: &T::Update names the engine's own hook unless a class on the way
    // declares one (one declared protected or private cannot be named here, and counts too).
    if constexpr (requires { &T::Update; })
      c->engineUpdate_ = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    if constexpr (requires { &T::LateUpdate; })
      c->engineLateUpdate_ = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    Attach(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Depth-first search below this object for a child with this name.
  Object* Find(const std::string& name) const;
  // Its place in the tree, top-level object first ("Board/Tower 2/Hero").
  std::string Path() const;

 private:
  friend class World;
  friend class Scene;
  friend class Transform;
  void Attach(std::unique_ptr<Component> c);
  void MarkDestroying();  // it and its components, not its children
  void PropagateActive(bool nowActive);
  void SetHierarchyFlag(bool active);
  bool ComputedActive() const { return activeSelf_ && (!parent_ || parent_->activeInHierarchy_); }

  World& world_;
  std::string name_;
  Transform transform_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  Scene* scene_ = nullptr;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

// For log lines: `"Board/Hero" in scene "Game"` and `Player on "Board/Hero" in scene "Game"`.
std::string Describe(const Object& object);
std::string Describe(const Component& component);

}  // namespace Engine
