// Single-instance bases for components: Singleton<T> registers one instance per loaded scene,
// DontDestroy<T> one for the whole run, made on demand and kept across scene loads.
#pragma once

#include "platform/engine/type_name.h"
#include "platform/engine/world.h"

namespace Core {

// Registers `self` as its world's run-wide T unless a live one is there already, in which
// case `self` destroys its own object (at the end of the frame when asked from a hook).
// Returns whether `self` is the one kept.
template <class T>
bool KeepFirstAcrossLoads(T& self) {
  Engine::World& world = self.world();
  T* kept = world.template Single<T>();
  if (kept && kept != &self) {
    world.Destroy(&self.gameObject());
    return false;
  }
  world.SetSingle(&self);
  world.DontDestroyOnLoad(&self.gameObject());
  return true;
}

template <class T>
class Singleton : public Engine::Component {
 public:
  // The loaded scenes' instance in `world`; null once it is destroyed or its scene unloaded.
  static T* In(const Engine::World& world) { return world.Single<T>(); }

 protected:
  // Subclasses with creation work of their own call this first. A second instance destroys
  // its own object (at the end of the frame) and leaves the first registered.
  void Awake() override {
    T* first = world().template Single<T>();
    if (first && first != this) {
      world().Destroy(&gameObject());
      return;
    }
    world().SetSingle(static_cast<T*>(this));
  }
};

template <class T>
class DontDestroy : public Engine::Component {
 public:
  // The run-wide instance of `world`; a live, active one in its loaded scenes, else a new
  // object named after T.
  static T* In(Engine::World& world) {
    T* instance = world.Single<T>();
    if (!instance) {
      instance = world.FindObjectOfType<T>();
      if (!instance) instance = world.CreateObject(Engine::TypeName<T>())->template AddComponent<T>();
      // Whatever woke first registers itself; one found or made here is the instance from now.
      world.SetSingle(instance);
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
