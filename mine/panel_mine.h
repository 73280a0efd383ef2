// The mine panel of the home scene: the row of mine slots, the pool of workers and princesses
// waiting to be placed, the coin and pool counters, play and home, and the tutorial hand that
// shows a new player the first placement and then the way back to play.
#pragma once

#include <vector>

#include "core/singleton.h"
#include "mine/mine_info.h"
#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/tween_component.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/label.h"
#include "platform/engine/ui/localized_label.h"
#include "platform/engine/world.h"

namespace Mines {
class MineItem;
class MineSlot;
}

namespace Mines {

class PanelMine : public Core::Singleton<PanelMine> {
 public:
  // How long after opening the hand first shows, and how far above the pool it starts.
  static constexpr float kTutorialDelay = 1;
  static constexpr float kHandRaise = 100;
  // How far inside a button's left edge the fingertip touches it.
  static constexpr float kHandInset = 24;

  Engine::Ref<Engine::Object> home;
  std::vector<Mines::MineInfo> mineInfos;
  std::vector<Engine::Ref<Mines::MineSlot>> mineSlots;
  Engine::PrefabOf<Mines::MineItem> workerPrefab;
  Engine::PrefabOf<Mines::MineItem> princessPrefab;
  Engine::Ref<Engine::Label> workerCountText;
  Engine::Ref<Engine::Label> princessCountText;
  Engine::Ref<Engine::Object> workerTr;
  Engine::Ref<Engine::Object> princessTr;
  Engine::Ref<Engine::Label> coinText;
  Engine::Ref<Engine::Button> nextLevelButton;
  Engine::Ref<Engine::Button> homeButton;
  Engine::Ref<Engine::PositionTween> hand;
  // The one question before coins are spent on a mine: its text ({COIN}: the price), yes, no.
  Engine::Ref<Engine::Object> confirmPanel;
  Engine::Ref<Engine::LocalizedLabel> confirmText;
  Engine::Ref<Engine::Button> confirmYes;
  Engine::Ref<Engine::Button> confirmNo;
  Engine::Ref<Mines::MineSlot> buying;  // the slot the question is about
  // Shown in the pool's places while nothing waits there, so an empty pool still says what it holds.
  Engine::Ref<Engine::Object> workerEmpty;
  Engine::Ref<Engine::Object> princessEmpty;
  Engine::Ref<Mines::MineItem> worker;
  Engine::Ref<Mines::MineItem> princess;
  int _workerCount = 0;
  int _princessCount = 0;

  void OnHome();
  void OnPlayButton();
  void CheckCoin();
  void UpdateText();
  void Setup();
  void UpdateContainer(Mines::MineSlot* mineSlot, Mines::MineItem* mineItem);
  void UpdateMineWorker();
  void UpdateMinePrincess();
  void CheckBox(bool active);
  void ShowTut();
  // Asks whether to buy `slot`; false when the panel has no question to ask (buy at once).
  bool AskToBuy(Mines::MineSlot& slot);
  void OnConfirmBuy();
  void OnCancelBuy();
  // The hand's guide is over: hidden, and its looping stopped.
  void HideHand();
  // Subscribes UpdateContainer to an item's drop notification.
  void Listen(Mines::MineItem& mineItem);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Mines::MineItem* CreatePoolItem(const Engine::PrefabOf<Mines::MineItem>& prefab, Engine::Object* holder);
  void ShowHand(const char* animation, Engine::Vec3 from, Engine::Vec3 to, bool beside = false);
  void FinishPlacedGuides();
  Engine::Vec3 PlayButtonPosition() const;
  Engine::Vec3 PoolHandStart(const Engine::Object& holder) const;
  Engine::Vec3 FirstSlotPosition() const;
};

}  // namespace Mines
