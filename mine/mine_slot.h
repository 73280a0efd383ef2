// One mine of the mine panel: a gold, diamond or ruby mine with its saved state (unlocked,
// videos watched, workers and princess placed), its unlocking, the restoring of its workers
// and princess when the panel opens, the automatic filling from the pool, and its effects.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "mine/mine_info.h"
#include "platform/live.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_container.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/world.h"

namespace Panel {
class PanelMine;
}

namespace Item {

class MineItem;

class MineSlot : public Engine::Component {
 public:
  static constexpr int kMaxWorkers = 3;

  int id = 0;
  Condition condition = Condition::UnlockByCoin;
  MineKind mineKind = MineKind::Gold;
  int price = 0;
  Engine::Ref<Engine::Label> numText;
  Engine::Ref<Engine::Label> priceText;
  Engine::Ref<Engine::Image> box;   // the cart
  Engine::Ref<Engine::Image> mine;  // the mine entrance
  Engine::Ref<Engine::Image> icon;  // the unlock currency
  Engine::Ref<Engine::Object> lockGo;
  bool buff = false;  // a princess is here
  Engine::Ref<Engine::Button> unlockButton;
  Engine::Ref<Engine::DropContainer> container;
  std::vector<Engine::Ref<MineItem>> mineItemList;
  Engine::PrefabOf<MineItem> workerPrefab;
  Engine::PrefabOf<MineItem> princessPrefab;
  std::array<Engine::Ref<Engine::ParticleEffect>, kMineKindCount> fx;         // digging, by kind
  std::array<Engine::Ref<Engine::ParticleEffect>, kMineKindCount> collectFx;  // coins, by kind
  Engine::Ref<MineItem> _princess;
  Engine::RoutineHandle _checkWorkerCache;
  Engine::RoutineHandle _autoFillCache;
  const Engine::WaitForSeconds* _checkWorkerTime = nullptr;
  const Engine::WaitForSeconds* _autoFillTime = nullptr;
  const Engine::WaitForSeconds* _nextTime = nullptr;

  // Saved per slot.
  bool IsUnlock() const;
  void SetIsUnlock(bool value);
  int WatchUnlockCount() const;
  void SetWatchUnlockCount(int value);
  int WorkerCount() const;
  void SetWorkerCount(int value);
  bool HasPrincess() const;
  void SetHasPrincess(bool value);
  bool IsFull() const { return WorkerCount() >= kMaxWorkers && HasPrincess(); }

  static std::string BoxName(MineKind kind);
  static std::string MineName(MineKind kind);
  std::string BoxName() const { return BoxName(mineKind); }
  std::string MineName() const { return MineName(mineKind); }
  Panel::PanelMine* Mine() const;

  void SetUp(int id, Condition condition, MineKind mineKind, int price);
  void UpdateSlot(MineItem* mineItem, bool transfer);
  void UpdateWorker();
  void UpdatePrincess();
  void CheckWorker();
  void CheckPrincess();
  void AutoFill();
  void OnUnlockButton();
  void PlayFx();
  void PlayCollectFx();

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  std::string Key(const char* base) const;
  void UpdateContainerState();
  MineItem* Restore(const Engine::PrefabOf<MineItem>& prefab);
  void OnVideo(bool watched);
  Engine::Routine RestoreWorkers(int count);
  Engine::Routine Fill(int count);
  // Workers standing in the slot, held ones included, and those still to be restored.
  int WorkersHere() const;

  int _restoring = 0;  // workers of the running restore not created yet
};

}  // namespace Item
