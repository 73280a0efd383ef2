// The screens' calls into the analytics and rewarded-video layers, each made only while that
// layer's object exists: without analytics nothing is logged, without ads no reward comes.
#pragma once

#include <functional>
#include <string>

namespace Engine {
class World;
}

namespace Controller {

// Each goes through the layer's object in `world`.
void LogEvent(const Engine::World& world, const std::string& eventName, const std::string& child);
// Logs an event whose child is a level number written with at least four digits ("0007").
void LogLevelEvent(const Engine::World& world, const std::string& eventName, int level);
// onDone hears true once the reward is earned; a video that is not completed changes nothing.
void ShowVideoReward(const Engine::World& world, std::function<void(bool)> onDone);

}  // namespace Controller
