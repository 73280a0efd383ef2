/*
 * Start fills the pool, plays the home track and then listens for scene and music-setting changes,
 * which both lead to a CheckMusic overload. Effects take a separate path: PlayOneShot picks an
 * inactive pool item, and that item's active state is the sole mark of it being busy.
 */
#include "feedback/sound_manager.h"

#include <utility>

#include "core/game_data.h"

namespace Feedback {

using Feedback::SoundPool;

void SoundManager::Start() {
  InitPool();
  CheckMusic(homeClip);
  Data::GameData::Of(world()).OnSceneChanged.Add(*this,
                                                 [this](std::shared_ptr<Engine::AudioClip> clip) { CheckMusic(clip); });
  Data::GameData::Of(world()).OnMusicChanged.Add(*this, [this] { CheckMusic(); });
}

void SoundManager::InitPool() {
  soundPools = {};
  for (int i = 0; i < amount; ++i)
    if (SoundPool* item = CreatePoolItem()) soundPools.emplace_back(item);
}

SoundPool* SoundManager::CreatePoolItem() {
  SoundPool* item = world().Instantiate(soundItem, &gameObject());
  // Starts inactive, which is how GetSoundPool recognises a free item.
  if (item) item->gameObject().SetActive(false);
  return item;
}

SoundPool* SoundManager::GetSoundPool() {
  for (const auto& item : soundPools)
    if (item && !item->gameObject().activeSelf()) return item.get();
  if (!shouldExpand) return nullptr;
  SoundPool* item = CreatePoolItem();
  if (item) soundPools.emplace_back(item);
  return item;
}

void SoundManager::PlayOneShot(std::shared_ptr<Engine::AudioClip> clip, bool ignorePause, bool unloadAudio) {
  if (!Data::GameData::Of(world()).Sound()) return;
  SoundPool* item = GetSoundPool();
  if (!item) return;
  // Activate before playing: an item given no clip deactivates itself inside PlayOneShot, and
  // activating it afterwards would leave it busy for good.
  item->gameObject().SetActive(true);
  item->PlayOneShot(std::move(clip), ignorePause, unloadAudio);
}

void SoundManager::CheckMusic(const std::shared_ptr<Engine::AudioClip>& clip) {
  // A scene without a track leaves the current one playing.
  if (!clip) return;
  // A change to the same track unloads and reloads it too; that is cheap, since loading only
  // marks the data as wanted and a heard output keeps its rendered track on disk.
  if (currentClip) currentClip->UnloadAudioData();
  currentClip = clip;
  currentClip->LoadAudioData();
  if (!music) return;
  music->setEnabled(Data::GameData::Of(world()).Music());
  // Set even when music is off, so switching it on later plays this scene's track.
  music->clip = clip;
  if (music->enabled()) music->Play();
}

void SoundManager::CheckMusic() {
  if (!music) return;
  bool on = Data::GameData::Of(world()).Music();
  music->setEnabled(on);
  if (on) music->Play();
}

}  // namespace Feedback
