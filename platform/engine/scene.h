// Scenes by name: each is built by a registered builder; loads run in the background
// with activation held back (progress stops at 0.9 until activation is allowed).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace Engine {

class Scene {
 public:
  Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  ObjectList rootObjects() const { return ObjectList(roots_); }

 private:
  friend class World;
  friend class SceneManager;
  friend class Object;
  std::string name_;
  int handle_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<Object>> roots_;
};

// A background scene load, as the caller sees it.
class SceneLoad {
 public:
  explicit SceneLoad(std::string scene) : scene_(std::move(scene)) {}
  const std::string& sceneName() const { return scene_; }
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  void Register(const std::string& name, SceneBuilder builder);
  bool Has(const std::string& name) const { return builders_.count(name) > 0; }

  // Starts a background load; the scene replaces the loaded ones once it is loaded
  // and its activation is allowed. Unknown names are logged and never complete.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  // Replaces the loaded scenes at once (start-up and tests).
  void LoadScene(const std::string& name);

  Scene* activeScene() const { return active_; }
  Scene* dontDestroyScene() const { return dontDestroy_.get(); }
  // Loaded scenes, the run-wide one first.
  std::vector<Scene*> loadedScenes() const;
  // How much a background load advances per frame before it reaches 0.9.
  void setLoadStepPerFrame(float step) { loadStep_ = step; }

  void Tick();  // called by the world at the start of every frame

 private:
  void Activate(const std::string& name);
  World& world_;
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> dontDestroy_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  std::vector<std::shared_ptr<SceneLoad>> pending_;
  int nextHandle_ = 1;
  float loadStep_ = 0.3f;
};

}  // namespace Engine
