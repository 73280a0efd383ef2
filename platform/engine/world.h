// The world: owns the scenes and their objects, runs the frame loop on a clock, keeps
// the routines, delayed calls and engine systems (tweens, animation, input) in order.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/app_info.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/store.h"
#include "platform/engine/type_name.h"

namespace Engine {

struct Time {
  float deltaTime = 0;  // seconds since the previous frame
  double time = 0;      // game time at the start of this frame
  long frameCount = 0;
  float fixedDeltaTime = 0.02f;
  int targetFrameRate = -1;  // -1: the backend's default
};

// Frame phases in which engine systems run, in this order.
enum class Phase { Input = 0, Tweens = 1, Animation = 2, Physics = 3, Count = 4 };

class System {
 public:
  virtual ~System() = default;
  virtual void Tick(World& world) = 0;
};

// A template: a function that builds an object tree under a fresh root.
class Prefab {
 public:
  using Build = std::function<void(Object& root)>;
  Prefab(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& name() const { return name_; }
  void BuildInto(Object& root) const { build_(root); }

 private:
  std::string name_;
  Build build_;
};

// A template whose root carries a component of type T.
template <class T>
struct PrefabOf {
  std::shared_ptr<const Prefab> prefab;
  explicit operator bool() const { return prefab != nullptr; }
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  SceneManager& scenes() { return *scenes_; }
  AppInfo& app() { return app_; }
  Random& random() { return random_; }
  PreferenceStore& prefs() { return *prefs_; }
  PreferenceStore& plainPrefs() { return *plainPrefs_; }
  void setPrefs(std::unique_ptr<PreferenceStore> obscured, std::unique_ptr<PreferenceStore> plain);

  // Screen size in pixels (set by the backend).
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void setScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }
  // The parts of the screen that notches, rounded corners and a home bar may hide, in screen
  // pixels from each edge (set by the backend; none by default). What must be read or tapped
  // keeps inside; backgrounds go under them.
  struct Insets {
    float top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const Insets&) const = default;
  };
  const Insets& safeInsets() const { return safeInsets_; }
  void setSafeInsets(Insets insets) { safeInsets_ = insets; }

  // Objects. Without a parent, a new object goes to the active scene's top level.
  Object* CreateObject(const std::string& name, Object* parent = nullptr);
  Object* Instantiate(const Prefab& prefab, Object* parent = nullptr);
  Object* Instantiate(const Prefab& prefab, Object* parent, Vec3 worldPosition);
  // A template never set makes nothing: refused with a message, and nullptr.
  template <class T>
  T* Instantiate(const PrefabOf<T>& p, Object* parent = nullptr) {
    if (!p.prefab) return RefuseEmptyTemplate<T>(parent);
    return Instantiate(*p.prefab, parent)->template GetComponent<T>();
  }
  template <class T>
  T* Instantiate(const PrefabOf<T>& p, Object* parent, Vec3 worldPosition) {
    if (!p.prefab) return RefuseEmptyTemplate<T>(parent);
    return Instantiate(*p.prefab, parent, worldPosition)->template GetComponent<T>();
  }
  // Deferred to the end of the frame. Outside a frame it is done at once, except when asked
  // from inside a hook (a component removing its own object in Awake), which cannot have its
  // object freed under it: that waits for the end of the next frame.
  void Destroy(Object* object);
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(Object* object);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Scene* s : scenes_->loadedScenes())
      for (Object* root : s->rootObjects())
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* s : scenes_->loadedScenes())
      for (Object* root : s->rootObjects()) root->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  Object* FindObject(const std::string& name) const;

  // One frame of `dt` seconds: scene loads, Start, input, Update, routines and delayed
  // calls, tweens, animation, physics, LateUpdate, then deferred destruction.
  void Step(float dt);
  bool inFrame() const { return inFrame_; }
  // Runs `fn` once when the frame in progress ends, after everything else in it (at once
  // outside a frame). What a frame does many times can be finished there once.
  void AtEndOfFrame(std::function<void()> fn);

  // The world's context: whatever belongs to this world and to no other (its systems, its
  // event sets, its saved game, its services, its single instances) is one entry per type,
  // made on first use and destroyed with the world, the newest first. An entry is made from
  // the world (`T(World&)`) when T takes one, else default-constructed. An entry whose type
  // is a System is also ticked in its phase from when it is made, after those made before it.
  template <class T>
  T& Context() {
    if (T* found = Find<T>()) return *found;
    if constexpr (std::is_constructible_v<T, World&>)
      return AddContext<T>(*this);
    else
      return AddContext<T>();
  }
  // The entry of type T made from `args`, replacing one there is (which keeps its place in
  // the order of destruction). A System is made only through Context, once.
  template <class T, class... Args>
  T& Emplace(Args&&... args) {
    static_assert(!std::is_base_of_v<System, T>, "a system is made once, through Context");
    auto it = contextIndex_.find(std::type_index(typeid(T)));
    if (it == contextIndex_.end()) return AddContext<T>(std::forward<Args>(args)...);
    auto made = std::make_unique<ContextEntry<T>>(std::forward<Args>(args)...);
    T& value = made->value;
    for (auto& entry : context_)
      if (entry.get() == it->second) {
        it->second = made.get();
        entry = std::move(made);
        break;
      }
    return value;
  }
  // The entry of type T, or null when none has been made.
  template <class T>
  T* Find() {
    auto it = contextIndex_.find(std::type_index(typeid(T)));
    return it == contextIndex_.end() ? nullptr : &static_cast<ContextEntry<T>*>(it->second)->value;
  }
  template <class T>
  const T* Find() const {
    auto it = contextIndex_.find(std::type_index(typeid(T)));
    return it == contextIndex_.end() ? nullptr : &static_cast<const ContextEntry<T>*>(it->second)->value;
  }
  // Routines and delayed calls (used through Component).
  // A sequence (`untilDestroyed`) goes on while its owner's object is switched off and ends
  // only with its owner or by its handle, as the chain of callbacks it stands for would.
  RoutineHandle StartRoutine(Component* owner, Routine routine, bool untilDestroyed = false);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutinesOf(const Component* owner, bool keepSequences = false);
  void Invoke(Component* owner, std::function<void()> fn, float seconds);

  // Runs fn, logging (never propagating) an exception thrown inside it. Every callback
  // the engine makes into game code goes through here.
  template <class F>
  void Guard(const char* where, F&& fn) {
    GuardAs([where] { return std::string(where); }, fn);
  }
  // A call into a component (a hook, a routine, a delayed call, a callback it installed):
  // the log names the operation, the component's type and where its object is.
  template <class F>
  void Guard(const Component* component, const char* operation, F&& fn) {
    GuardAs([this, component, operation] { return std::string(operation) + " of " + DescribeIfLive(component); }, fn);
  }
  // The general form: `describe` says what was going on, and is asked only when fn throws,
  // so a call that does not costs no names.
  template <class Describe, class F>
  void GuardAs(Describe&& describe, F&& fn) {
    ++guardDepth_;
    try {
      fn();
    } catch (const std::exception& e) {
      ReportError(describe().c_str(), e.what());
    } catch (...) {
      ReportError(describe().c_str(), "unknown error");
    }
    --guardDepth_;
  }
  // `Player on "Board/Hero" in scene "Game"`, or that it was destroyed during the call
  // (it is looked for among the objects there are, never read through a freed pointer).
  std::string DescribeIfLive(const Component* component) const;
  static std::string DescribeIfLive(const Ref<Object>& object);
  static void ReportError(const char* where, const char* what);

  // Construction: while building a template or a scene, Awake and OnEnable wait until
  // the whole tree exists.
  void BeginConstruction() { ++construction_; }
  void EndConstruction();

  // Scene being built by a builder (new top-level objects go there).
  Scene* buildTarget() const { return buildTarget_; }

 private:
  friend class Object;
  friend class Component;
  friend class SceneManager;
  friend struct Routine::promise_type;
  friend struct Routine::promise_type::CallbackAwaiter;

  template <class T>
  T* RefuseEmptyTemplate(const Object* parent) {
    RefuseEmptyTemplate(TypeName<T>(), parent);
    return nullptr;
  }
  static void RefuseEmptyTemplate(const std::string& type, const Object* parent);
  void Register(Component* c);
  void BuildPrefab(const Prefab& prefab, Object* root);
  void Wake(Component* c);          // Awake then OnEnable if the object is active
  void EnableHooks(Component* c);   // OnEnable when due
  void DisableHooks(Component* c);  // OnDisable when due, routines stopped
  void TearDown(Object* object);    // OnDisable/OnDestroy for a subtree, tokens die
  void Free(Object* object);        // release memory of a torn-down object
  void RunStarts();
  void RunUpdates(bool late);
  void RunRoutines();
  void FlushDestroyed();
  void Resume(const std::shared_ptr<RoutineState>& s);
  std::unique_ptr<Object> Detach(Object* object);
  void AdoptRoot(Scene* scene, std::unique_ptr<Object> object);
  Scene* CreationScene();

  Time time_;
  AppInfo app_;
  Random random_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<PreferenceStore> plainPrefs_;
  std::unique_ptr<SceneManager> scenes_;
  int screenWidth_ = 1080, screenHeight_ = 1920;
  Insets safeInsets_;

  // The live components whose class has an Update (a LateUpdate) of its own, in creation
  // order: a frame visits only those, in the order a pass over every component would.
  std::vector<Component*> updates_, lateUpdates_;
  std::vector<Component*> awakeQueue_;
  // Components enabled but not started, by creation order: the only ones RunStarts visits.
  std::map<uint64_t, Component*> startQueue_;
  uint64_t nextSerial_ = 0;
  int construction_ = 0;
  std::vector<Object*> destroyQueue_;
  std::vector<std::function<void()>> frameEnd_;
  bool inFrame_ = false;
  Scene* buildTarget_ = nullptr;

  std::vector<std::shared_ptr<RoutineState>> routines_;
  struct Delayed {
    std::weak_ptr<LiveToken> owner;
    Component* component;
    double at;
    long frame;
    std::function<void()> fn;
  };
  std::vector<Delayed> delayed_;

  // The context: its entries in the order they were made, and where each type's entry is.
  struct ContextSlot {
    virtual ~ContextSlot() = default;
  };
  template <class T>
  struct ContextEntry final : ContextSlot {
    template <class... Args>
    explicit ContextEntry(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
  };
  template <class T, class... Args>
  T& AddContext(Args&&... args) {
    auto made = std::make_unique<ContextEntry<T>>(std::forward<Args>(args)...);
    T& value = made->value;
    contextIndex_[std::type_index(typeid(T))] = made.get();
    context_.push_back(std::move(made));
    if constexpr (std::is_base_of_v<System, T>) phaseOrder_[static_cast<int>(T::kPhase)].push_back(&value);
    return value;
  }
  void DestroyContext();
  std::vector<std::unique_ptr<ContextSlot>> context_;
  std::unordered_map<std::type_index, ContextSlot*> contextIndex_;
  std::vector<System*> phaseOrder_[static_cast<int>(Phase::Count)];
  void TickSystem(System& system);
  int guardDepth_ = 0;  // calls into game code in progress
};

}  // namespace Engine
