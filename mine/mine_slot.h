// One mine of the mine panel: a gold, diamond or ruby mine with its saved state (unlocked,
// videos watched, workers and princess placed), its unlocking, the restoring of its workers
// and princess when the panel opens, the automatic filling from the pool, and its effects.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "mine/mine_info.h"
#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/drop_container.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/localized_label.h"
#include "platform/engine/world.h"

namespace Mines {
class PanelMine;
}

namespace Mines {
class MineItem;
}

namespace Mines {


class MineSlot : public Engine::Component {
 public:
  static constexpr int kMaxWorkers = 3;
  // A refused tap: the unlock button shakes this long, and the reason stays this long.
  static constexpr float kShakeSeconds = 0.4f;
  static constexpr float kShakeWidth = 18;  // reference pixels either side
  static constexpr float kRefusedSeconds = 1.8f;
  // A payout rises this far over the cart while it fades.
  static constexpr float kPayoutRise = 120;
  static constexpr float kPayoutSeconds = 0.9f;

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
  Engine::Ref<Engine::LocalizedLabel> refusedText;  // why a tap bought nothing ({COIN}: how many more)
  Engine::Ref<Engine::LocalizedLabel> payoutText;   // the amount a worker brings back ({COIN})
  Engine::Ref<Engine::DropContainer> container;
  std::vector<Engine::Ref<MineItem>> mineItemList;
  Engine::PrefabOf<MineItem> workerPrefab;
  Engine::PrefabOf<MineItem> princessPrefab;
  std::array<Engine::Ref<Engine::ParticleEffect>, kMineKindCount> fx;         // digging, by kind
  std::array<Engine::Ref<Engine::ParticleEffect>, kMineKindCount> collectFx;  // coins, by kind
  Engine::Ref<MineItem> _princess;
  Engine::RoutineHandle _checkWorkerCache;
  Engine::RoutineHandle _autoFillCache;

  // Saved per slot; the static forms read a slot's save by its id, with no panel built.
  static bool IsUnlock(Engine::World& world, int id);
  static int WatchUnlockCount(Engine::World& world, int id);
  static int WorkerCount(Engine::World& world, int id);
  static bool HasPrincess(Engine::World& world, int id);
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
  Mines::PanelMine* Mine() const;

  void SetUp(int id, Condition condition, MineKind mineKind, int price);
  void UpdateSlot(MineItem* mineItem, bool transfer);
  void UpdateWorker();
  void UpdatePrincess();
  void CheckWorker();
  void CheckPrincess();
  void AutoFill();
  void OnUnlockButton();
  // The coin purchase itself, once the player has agreed; refused when the coins fall short.
  void Buy();
  // Shakes the unlock button and says how many coins are missing.
  void Refuse();
  // Pops the amount a worker just brought back over the cart.
  void PopPayout(int amount);
  void PlayFx();
  void PlayCollectFx();

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  static std::string Key(const char* base, int id);
  void UpdateContainerState();
  MineItem* Restore(const Engine::PrefabOf<MineItem>& prefab);
  void OnVideo(bool watched);
  Engine::Routine RestoreWorkers(int count);
  Engine::Routine Fill(int count);
  Engine::Routine Shake();
  // Workers standing in the slot, held ones included, and those still to be restored.
  int WorkersHere() const;

  int _restoring = 0;  // workers of the running restore not created yet
  Engine::RoutineHandle _shake;
  Engine::Vec3 _unlockRest{};  // where the unlock button stands when it is not shaking
  bool _shaking = false;
  double _refusedUntil = 0;
  Engine::Vec3 _payoutRest{};
  bool _payoutPlaced = false;
};

}  // namespace Mines
