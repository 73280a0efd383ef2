#include "platform/engine/world.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/type_name.h"

namespace Engine {
namespace {
// Waits compare game time with a small tolerance so that 30 steps of 1/60 s make 0.5 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World::World()
    : prefs_(std::make_unique<MemoryStore>()),
      plainPrefs_(std::make_unique<MemoryStore>()),
      scenes_(std::make_unique<SceneManager>(*this)) {}

World::~World() {
  scenes_.reset();
  for (auto& r : routines_)
    if (r->handle) {
      r->handle.destroy();
      r->handle = {};
    }
  routines_.clear();
  delayed_.clear();
  DestroyContext();
}

void World::DestroyContext() {
  for (auto& phase : phaseOrder_) phase.clear();
  // The newest first; an entry asked for while another is destroyed is made afresh and
  // destroyed in its turn.
  while (!context_.empty()) {
    std::unique_ptr<ContextSlot> last = std::move(context_.back());
    context_.pop_back();
    for (auto it = contextIndex_.begin(); it != contextIndex_.end(); ++it)
      if (it->second == last.get()) {
        contextIndex_.erase(it);
        break;
      }
    last.reset();
  }
}

void World::setPrefs(std::unique_ptr<PreferenceStore> obscured, std::unique_ptr<PreferenceStore> plain) {
  if (obscured) prefs_ = std::move(obscured);
  if (plain) plainPrefs_ = std::move(plain);
}

void World::ReportError(const char* where, const char* what) {
  Log::Error(std::string("Uncaught error in ") + where + ": " + what);
}

namespace {
bool Holds(const Object& object, const Component* component) {
  for (const auto& c : object.components())
    if (c.get() == component) return true;
  for (Object* child : object.children())
    if (Holds(*child, component)) return true;
  return false;
}
}  // namespace

std::string World::DescribeIfLive(const Component* component) const {
  if (!component) return "no component";
  // A hook may have destroyed its own object at once; then the pointer is not read, only
  // looked for among the objects there are (on the error path alone).
  bool held = false;
  if (scenes_)
    for (Scene* s : scenes_->loadedScenes())
      for (Object* root : s->rootObjects()) held = held || Holds(*root, component);
  return held ? Describe(*component) : "a component destroyed during the call";
}

std::string World::DescribeIfLive(const Ref<Object>& object) {
  return object ? Describe(*object.get()) : "an object destroyed during the call";
}

// ---- objects ----

Scene* World::CreationScene() {
  if (buildTarget_) return buildTarget_;
  if (!scenes_->activeScene()) scenes_->LoadScene("");
  return scenes_->activeScene();
}

Object* World::CreateObject(const std::string& name, Object* parent) {
  auto obj = std::make_unique<Object>(*this, name);
  Object* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(obj));
  } else {
    AdoptRoot(CreationScene(), std::move(obj));
  }
  return raw;
}

Object* World::Instantiate(const Prefab& prefab, Object* parent) {
  BeginConstruction();
  Object* root = CreateObject(prefab.name(), parent);
  BuildPrefab(prefab, root);
  EndConstruction();
  return root;
}

Object* World::Instantiate(const Prefab& prefab, Object* parent, Vec3 worldPosition) {
  BeginConstruction();
  Object* root = CreateObject(prefab.name(), parent);
  BuildPrefab(prefab, root);
  root->transform().setPosition(worldPosition);
  EndConstruction();
  return root;
}

void World::RefuseEmptyTemplate(const std::string& type, const Object* parent) {
  Log::Error("Refused to instantiate an empty template of " + type + (parent ? " under " + Describe(*parent) : ""));
}

void World::BuildPrefab(const Prefab& prefab, Object* root) {
  const Ref<Object> built(root);
  GuardAs([&] { return "building prefab \"" + prefab.name() + "\" as " + DescribeIfLive(built); },
          [&] { prefab.BuildInto(*root); });
}

void World::AdoptRoot(Scene* scene, std::unique_ptr<Object> object) {
  object->parent_ = nullptr;
  object->scene_ = scene;
  scene->roots_.push_back(std::move(object));
}

std::unique_ptr<Object> World::Detach(Object* object) {
  auto& list = object->parent_ ? object->parent_->children_ : object->scene()->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == object; });
  std::unique_ptr<Object> owned = std::move(*it);
  list.erase(it);
  object->parent_ = nullptr;
  object->scene_ = nullptr;
  return owned;
}

void World::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  Object* root = object;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == scenes_->dontDestroyScene()) return;
  std::unique_ptr<Object> owned = Detach(root);
  AdoptRoot(scenes_->dontDestroyScene(), std::move(owned));
}

Object* World::FindObject(const std::string& name) const {
  for (Scene* s : scenes_->loadedScenes())
    for (Object* root : s->rootObjects()) {
      if (root->name() == name) return root;
      if (Object* o = root->Find(name)) return o;
    }
  return nullptr;
}

void World::Destroy(Object* object) {
  if (!object || object->destroying_) return;
  if (!inFrame_ && guardDepth_ == 0) {
    DestroyImmediate(object);
    return;
  }
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->MarkDestroying();
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  destroyQueue_.push_back(object);
}

void World::DestroyImmediate(Object* object) {
  if (!object) return;
  TearDown(object);
  Free(object);
}

void World::TearDown(Object* object) {
  // Children first see OnDisable with their parent; OnDestroy follows, then the tokens die.
  std::vector<Object*> order;
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  // By index: a hook may add a component (refused, but kept with the object).
  for (Object* o : order) {
    o->destroying_ = true;
    o->Token()->name = o->name_;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->destroying_ = true;
      c->Token()->object = o->Token();
      DisableHooks(c);
    }
  }
  for (Object* o : order)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
      StopRoutinesOf(c);
      c->MarkDead();
    }
  for (Object* o : order) o->MarkDead();
}

void World::Free(Object* object) {
  std::unique_ptr<Object> owned = Detach(object);
  // Components die with their objects; drop them from the update list first.
  auto dead = [](Component* c) { return !c->IsAlive(); };
  std::erase_if(updates_, dead);
  std::erase_if(lateUpdates_, dead);
  awakeQueue_.erase(std::remove_if(awakeQueue_.begin(), awakeQueue_.end(), [](Component* c) { return !c->IsAlive(); }),
                    awakeQueue_.end());
  std::erase_if(startQueue_, [](const auto& entry) { return !entry.second->IsAlive(); });
  // A scene unloaded before the next flush takes queued objects with it.
  destroyQueue_.erase(
      std::remove_if(destroyQueue_.begin(), destroyQueue_.end(), [object](Object* o) { return o->IsChildOf(object); }),
      destroyQueue_.end());
  owned.reset();
}

void World::FlushDestroyed() {
  while (!destroyQueue_.empty()) {
    std::vector<Object*> batch;
    batch.swap(destroyQueue_);
    for (Object* o : batch) {
      if (!o->IsAlive()) continue;
      TearDown(o);
    }
    for (Object* o : batch) {
      // An object whose ancestor is also in the batch is freed with that ancestor.
      bool ancestorQueued = false;
      for (Object* p = o->parent_; p; p = p->parent_)
        if (std::find(batch.begin(), batch.end(), p) != batch.end()) ancestorQueued = true;
      if (!ancestorQueued) Free(o);
    }
  }
}

// ---- components ----

void World::Register(Component* c) {
  c->serial_ = nextSerial_++;
  if (!c->engineUpdate_) updates_.push_back(c);
  if (!c->engineLateUpdate_) lateUpdates_.push_back(c);
  if (construction_ > 0)
    awakeQueue_.push_back(c);
  else
    Wake(c);
}

void World::EndConstruction() {
  if (--construction_ > 0) return;
  std::vector<Component*> queue;
  queue.swap(awakeQueue_);
  for (Component* c : queue)
    if (c->IsAlive()) Wake(c);
}

void World::Wake(Component* c) {
  if (c->destroying_ || !c->object_->activeInHierarchy()) return;
  if (construction_ > 0 && !c->awoken_ && std::find(awakeQueue_.begin(), awakeQueue_.end(), c) != awakeQueue_.end())
    return;  // woken when the tree is complete
  if (!c->awoken_) {
    c->awoken_ = true;
    Guard(c, "Awake", [&] { c->Awake(); });
  }
  EnableHooks(c);
}

void World::EnableHooks(Component* c) {
  if (!c->awoken_ || c->enabledCalled_ || c->destroying_ || !c->isActiveAndEnabled()) return;
  c->enabledCalled_ = true;
  if (!c->started_) startQueue_.emplace(c->serial_, c);
  Guard(c, "OnEnable", [&] { c->OnEnable(); });
}

void World::DisableHooks(Component* c) {
  // Destroying disables too, and then stops the sequences as well (see the destroy pass).
  StopRoutinesOf(c, true);
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  Guard(c, "OnDisable", [&] { c->OnDisable(); });
}

void World::RunStarts() {
  // In creation order, as a pass over every component would go, but over the waiting ones
  // only. One made during the pass waits for the next frame; one enabled during the pass
  // starts in it when it comes later in that order. One that is no longer enabled when its
  // turn comes leaves the queue; enabling it again puts it back.
  const uint64_t bound = nextSerial_;
  for (auto it = startQueue_.begin(); it != startQueue_.end() && it->first < bound;) {
    const uint64_t serial = it->first;
    Component* c = it->second;
    startQueue_.erase(it);
    if (!c->started_ && c->awoken_ && !c->destroying_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      Guard(c, "Start", [&] { c->Start(); });
    }
    it = startQueue_.upper_bound(serial);
  }
}

void World::RunUpdates(bool late) {
  std::vector<Component*>& list = late ? lateUpdates_ : updates_;
  // Components made during the pass wait for the next frame.
  size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->started_ || c->destroying_ || !c->isActiveAndEnabled()) continue;
    if (late)
      Guard(c, "LateUpdate", [&] { c->LateUpdate(); });
    else
      Guard(c, "Update", [&] { c->Update(); });
  }
}

// ---- routines ----

void Routine::promise_type::unhandled_exception() {
  std::string where = "routine";
  // The owner is read only while its token says it is there.
  if (state) {
    auto owner = state->ownerToken.lock();
    where += owner && owner->alive ? " of " + state->owner->world().DescribeIfLive(state->owner)
                                   : " of a destroyed component";
  }
  try {
    throw;
  } catch (const std::exception& e) {
    World::ReportError(where.c_str(), e.what());
  } catch (...) {
    World::ReportError(where.c_str(), "unknown error");
  }
}

void Routine::promise_type::Awaiter::await_suspend(Handle) const noexcept {
  RoutineState* s = promise->state;
  if (!s) return;
  // The routine runs, so its owner is alive: its world keeps the time it waits in.
  World& w = s->owner->world();
  s->waitFrame = w.time().frameCount;
  s->resumeAt = seconds < 0 ? 0 : w.time().time + seconds;
}

bool Routine::promise_type::CallbackAwaiter::await_suspend(Handle) const {
  RoutineState* s = promise->state;
  if (!s) return true;
  s->onCallback = true;
  long ticket = ++s->armed;
  arm([weak = s->self, ticket] {
    std::shared_ptr<RoutineState> st = weak.lock();
    if (!st || !st->onCallback || st->armed != ticket || st->stopped || st->finished) return;
    auto owner = st->ownerToken.lock();
    if (!owner || !owner->alive) return;  // the next routine pass stops it
    st->onCallback = false;
    // Fired while being armed (a wait with nothing to wait for): the routine never suspends.
    if (st->running) return;
    st->owner->world().Resume(st);
  });
  // Still waiting: suspend. Already fired: go straight on, as a callback called at once would.
  return s->onCallback;
}

RoutineHandle World::StartRoutine(Component* owner, Routine routine, bool untilDestroyed) {
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  if (!state->handle) return RoutineHandle();
  if (!owner->IsAlive()) {
    Log::Error("Refused to start a routine of " + Describe(*owner) + ": the component is destroyed");
    state->handle.destroy();
    state->handle = {};
    state->stopped = true;
    return RoutineHandle(state);
  }
  state->owner = owner;
  state->ownerToken = owner->Token();
  state->handle.promise().state = state.get();
  state->self = state;
  state->untilDestroyed = untilDestroyed;
  if (!untilDestroyed && !owner->object_->activeInHierarchy()) {
    // Switching the object off would stop it at once: it never runs.
    Log::Error("Refused to start a routine of " + Describe(*owner) + ": the object is inactive");
    state->handle.destroy();
    state->handle = {};
    state->stopped = true;
    return RoutineHandle(state);
  }
  routines_.push_back(state);
  Resume(state);  // the first step runs at once, inside this call
  return RoutineHandle(state);
}

void World::Resume(const std::shared_ptr<RoutineState>& s) {
  if (!s->handle || s->stopped || s->finished) return;
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (s->handle.done()) s->finished = true;
  if ((s->finished || s->stopped) && s->handle) {
    s->handle.destroy();
    s->handle = {};
  }
}

void World::StopRoutine(const RoutineHandle& handle) {
  auto& s = handle.state();
  if (!s || s->stopped || s->finished) return;
  s->stopped = true;
  if (!s->running && s->handle) {
    s->handle.destroy();
    s->handle = {};
  }
}

void World::StopRoutinesOf(const Component* owner, bool keepSequences) {
  for (auto& s : routines_)
    if (s->owner == owner && !(keepSequences && s->untilDestroyed)) StopRoutine(RoutineHandle(s));
  // Delayed calls survive deactivation and die only with their owner (see RunRoutines).
}

void World::Invoke(Component* owner, std::function<void()> fn, float seconds) {
  if (!owner->IsAlive()) {
    Log::Error("Refused a delayed call of " + Describe(*owner) + ": the component is destroyed");
    return;
  }
  delayed_.push_back({owner->Token(), owner, time_.time + seconds, time_.frameCount, std::move(fn)});
}

void World::RunRoutines() {
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    std::shared_ptr<RoutineState> s = routines_[i];
    if (s->stopped || s->finished) continue;
    auto owner = s->ownerToken.lock();
    if (!owner || !owner->alive) {
      StopRoutine(RoutineHandle(s));
      continue;
    }
    if (s->onCallback) continue;
    if (s->waitFrame >= time_.frameCount) continue;
    if (s->resumeAt > time_.time + kTimeEpsilon) continue;
    Resume(s);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->stopped || s->finished; }),
                  routines_.end());

  // Delayed calls due now, in the order they were made.
  std::vector<Delayed> due;
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    auto owner = it->owner.lock();
    if (!owner || !owner->alive) {
      it = delayed_.erase(it);
    } else if (it->frame < time_.frameCount && it->at <= time_.time + kTimeEpsilon) {
      due.push_back(std::move(*it));
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& d : due) {
    auto owner = d.owner.lock();
    if (owner && owner->alive) Guard(d.component, "delayed call", [&] { d.fn(); });
  }
}

// ---- frame ----

void World::TickSystem(System& system) {
  GuardAs([&] { return "tick of " + TypeName(typeid(system)); }, [&] { system.Tick(*this); });
}

void World::Step(float dt) {
  inFrame_ = true;
  time_.frameCount++;
  time_.deltaTime = dt;
  time_.time += dt;
  scenes_->Tick();
  RunStarts();
  // By index: a system first used inside another's tick joins its phase's list mid-pass.
  auto& input = phaseOrder_[static_cast<int>(Phase::Input)];
  for (size_t i = 0; i < input.size(); ++i) TickSystem(*input[i]);
  RunUpdates(false);
  RunRoutines();
  for (int p = static_cast<int>(Phase::Tweens); p < static_cast<int>(Phase::Count); ++p)
    for (size_t i = 0; i < phaseOrder_[p].size(); ++i) TickSystem(*phaseOrder_[p][i]);
  RunUpdates(true);
  FlushDestroyed();
  inFrame_ = false;
  std::vector<std::function<void()>> ends;
  ends.swap(frameEnd_);
  for (auto& fn : ends) Guard("end of frame", fn);
}

void World::AtEndOfFrame(std::function<void()> fn) {
  if (!fn) return;
  if (inFrame_)
    frameEnd_.push_back(std::move(fn));
  else
    Guard("end of frame", fn);
}

}  // namespace Engine
