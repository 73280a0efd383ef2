// Frames the board so two towers always fit the width and the view is never lower than on a
// 9:16 screen (a wider screen shows more beside the row, a taller one more sky and ground),
// framed again when the screen changes shape; pans over it at the level's start and slides
// one tower on after each cleared tower.
#pragma once

#include <functional>

#include "platform/engine/camera.h"
#include "platform/engine/world.h"

namespace Character {
class GameManager;
}

namespace Character {


class ViewPortHandler : public Engine::Component {
 public:
  Engine::Ref<GameManager> manager;
  float sceneWidth = 11;
  float tmp = 0.5f;
  Engine::Ref<Engine::Camera> cam;
  float unitsPerPixel = 0;
  float desiredHalfHeight = 0;

  void Move(std::function<void()> onDone);
  void OverView(int maxTower);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Frame();
  int framedWidth_ = 0, framedHeight_ = 0;
};

}  // namespace Character
