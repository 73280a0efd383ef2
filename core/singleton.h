// Single-instance bases for components: Singleton<T> registers one instance per loaded scene,
// DontDestroy<T> one for the whole run, made on demand and kept across scene loads.
#pragma once

#include "platform/engine/type_name.h"
#include "platform/engine/world.h"

namespace Core {

// The world's one T, an entry of its context (the bases below say which object is the one).
// It reads as missing once its object is destroyed or its scene unloaded.
template <class T>
struct Single {
  Engine::Ref<Engine::Component> instance;
};

template <class T>
T* SingleIn(const Engine::World& world) {
  const Single<T>* single = world.Find<Single<T>>();
  return single ? static_cast<T*>(single->instance.get()) : nullptr;
}

template <class T>
void SetSingle(Engine::World& world, T* instance) {
  world.Context<Single<T>>().instance = Engine::Ref<Engine::Component>(instance);
}

// Registers `self` as its world's run-wide T unless a live one is there already, in which
// case `self` destroys its own object (at the end of the frame when asked from a hook).
// Returns whether `self` is the one kept.
template <class T>
bool KeepFirstAcrossLoads(T& self) {
  Engine::World& world = self.world();
  T* kept = SingleIn<T>(world);
  if (kept && kept != &self) {
    world.Destroy(&self.gameObject());
    return false;
  }
  SetSingle(world, &self);
  world.DontDestroyOnLoad(&self.gameObject());
  return true;
}

template <class T>
class Singleton : public Engine::Component {
 public:
  // The loaded scenes' instance in `world`; null once it is destroyed or its scene unloaded.
  static T* In(const Engine::World& world) { return SingleIn<T>(world); }

 protected:
  // Subclasses with creation work of their own call this first. A second instance destroys
  // its own object (at the end of the frame) and leaves the first registered.
  void Awake() override {
    T* first = SingleIn<T>(world());
    if (first && first != this) {
      world().Destroy(&gameObject());
      return;
    }
    SetSingle(world(), static_cast<T*>(this));
  }
};

template <class T>
class DontDestroy : public Engine::Component {
 public:
  // The run-wide instance of `world`; a live, active one in its loaded scenes, else a new
  // object named after T.
  static T* In(Engine::World& world) {
    T* instance = SingleIn<T>(world);
    if (!instance) {
      instance = world.FindObjectOfType<T>();
      if (!instance) instance = world.CreateObject(Engine::TypeName<T>())->template AddComponent<T>();
      // Whatever woke first registers itself; one found or made here is the instance from now.
      SetSingle(world, instance);
    }
    return instance;
  }

 protected:
  // Subclasses with creation work of their own call this first. The first instance is kept
  // across scene loads; a later copy destroys its own object. Init runs in both cases.
  void Awake() override {
    KeepFirstAcrossLoads(static_cast<T&>(*this));
    Init();
  }
  virtual void Init() {}
};

}  // namespace Core
