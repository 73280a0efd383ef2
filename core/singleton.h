// Single-instance bases for components: Singleton<T> registers one instance per loaded scene,
// DontDestroy<T> one for the whole run, made on demand and kept across scene loads.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/world.h"

namespace XAL::Core {

// The class name of T without its namespaces ("SoundManager"), for objects made on demand.
template <class T>
std::string UnqualifiedTypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

template <class T>
class Singleton : public Engine::Component {
 public:
  // The loaded scenes' instance; missing once it is destroyed or its scene unloaded.
  static inline Engine::Ref<T> Instance;

 protected:
  // Subclasses with creation work of their own call this first. A second instance destroys
  // its own object (at the end of the frame) and leaves the first registered.
  void Awake() override {
    if (Instance && Instance.get() != this) {
      world().Destroy(&gameObject());
      return;
    }
    Instance = static_cast<T*>(this);
  }
};

template <class T>
class DontDestroy : public Engine::Component {
 public:
  // The run-wide instance; a live, active one in the loaded scenes, else a new object
  // named after T.
  static T* Instance() {
    if (!instance) {
      Engine::World& world = Engine::World::Current();
      if (T* found = world.FindObjectOfType<T>())
        instance = found;
      else
        instance = world.CreateObject(UnqualifiedTypeName<T>())->template AddComponent<T>();
    }
    return instance.get();
  }

 protected:
  // Subclasses with creation work of their own call this first. The first instance is kept
  // across scene loads; a later copy destroys its own object. Init runs in both cases.
  void Awake() override {
    if (!instance || instance.get() == this) {
      instance = static_cast<T*>(this);
      world().DontDestroyOnLoad(&gameObject());
    } else {
      world().Destroy(&gameObject());
    }
    Init();
  }
  virtual void Init() {}

 private:
  static inline Engine::Ref<T> instance;
};

}  // namespace XAL::Core
