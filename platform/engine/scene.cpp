/*
 * Builds, swaps and tears down scenes. LoadSceneAsync queues a SceneLoad in pending_; Tick raises
 * its progress frame by frame, then calls Activate, which destroys the old roots, makes the new
 * scene and runs its builder. The run-wide scene is kept outside scenes_, so a swap leaves its
 * objects alone.
 */
#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Engine {

SceneManager::SceneManager(World& world) : world_(world), dontDestroy_(std::make_unique<Scene>("DontDestroyOnLoad", 0)) {}

SceneManager::~SceneManager() {
  // Ordinary scenes first, then the run-wide objects.
  for (auto& s : scenes_)
    while (!s->roots_.empty()) world_.DestroyImmediate(s->roots_.back().get());
  scenes_.clear();
  while (!dontDestroy_->roots_.empty()) world_.DestroyImmediate(dontDestroy_->roots_.back().get());
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> out{dontDestroy_.get()};
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>(name);
  if (!Has(name)) Log::Error("Scene '" + name + "' is not registered; its load never completes");
  pending_.push_back(load);
  return load;
}

void SceneManager::LoadScene(const std::string& name) {
  // During a frame the swap is put off: the load is queued already at 0.9, so a coming Tick can
  // activate it without stepping its progress.
  if (world_.inFrame()) {
    auto load = LoadSceneAsync(name);
    load->progress_ = 0.9f;
    return;
  }
  Activate(name);
}

void SceneManager::Activate(const std::string& name) {
  // The loop relies on DestroyImmediate taking each root out of roots_.
  for (auto& s : scenes_) {
    while (!s->roots_.empty()) world_.DestroyImmediate(s->roots_.back().get());
    s->loaded_ = false;
  }
  scenes_.clear();
  scenes_.push_back(std::make_unique<Scene>(name, nextHandle_++));
  active_ = scenes_.back().get();
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    if (!name.empty()) Log::Warning("Scene '" + name + "' is not registered; it loads empty");
    return;
  }
  world_.BeginConstruction();
  Scene* previousTarget = world_.buildTarget_;
  world_.buildTarget_ = active_;
  world_.Guard(("building scene " + name).c_str(), [&] { it->second(*active_); });
  world_.buildTarget_ = previousTarget;
  world_.EndConstruction();
}

void SceneManager::Tick() {
  bool activated = false;
  for (auto& load : pending_) {
    // Checked again on every Tick, so a waiting load starts to advance if its name is registered
    // later.
    if (!Has(load->scene_)) continue;
    if (load->progress_ < 0.9f) {
      // With the default step of 0.3, progress goes 0.3, 0.6, 0.9 over three Ticks; activation
      // comes in the fourth at the earliest.
      load->progress_ = std::min(0.9f, load->progress_ + loadStep_);
      continue;
    }
    if (load->allowSceneActivation && !activated) {
      activated = true;  // one scene activates per frame
      Activate(load->scene_);
      load->progress_ = 1.0f;
      load->done_ = true;
    }
  }
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](auto& l) { return l->done_; }), pending_.end());
}

}  // namespace Engine
