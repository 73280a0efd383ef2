/*
 * Runs the mine panel: the pool of unplaced items, the drops into slots, the purchase question and
 * the guiding hand. Opening it fills the pool, lets every slot restore its own items and later
 * shows a guide. A drop reaches UpdateContainer through the listener added by Listen; the slot
 * takes the item and charges the stock, then Setup refills the pool. Each guide's saved step goes
 * from 0 to 1 at the first placement and to 2 when play is pressed, and the slots fill themselves
 * only once the worker step is 2.
 */
#include "mine/panel_mine.h"

#include <string>

#include "core/game_data.h"
#include "mine/mine_item.h"
#include "mine/mine_slot.h"
#include "platform/engine/skeleton_animation.h"
#include "platform/engine/ui/widget.h"
#include "screens/loading.h"
#include "screens/screen_services.h"
#include "services/handle_analytics.h"

namespace Mines {

using Data::GameData;
using Mines::MineItem;
using Mines::MineSlot;

void PanelMine::Awake() {
  Singleton::Awake();
  // Slots and infos are paired by position, and the shorter list ends the loop. The ids must be
  // set before CheckPrincess and CheckWorker run, since those look up the save by id.
  for (size_t i = 0; i < mineSlots.size() && i < mineInfos.size(); ++i)
    if (MineSlot* slot = mineSlots[i].get()) {
      const Mines::MineInfo& info = mineInfos[i];
      slot->SetUp(info.id, info.condition, info.mineKind, info.price);
    }
}

// Each text is filled once by hand because the listeners only report later changes.
void PanelMine::Start() {
  CheckCoin();
  GameData::Of(world()).OnCoinChanged.Add(*this, [this] { CheckCoin(); });
  UpdateText();
  GameData::Of(world()).OnMineItemChanged.Add(*this, [this] { UpdateText(); });
  if (Engine::Button* b = nextLevelButton.get()) b->onClick.AddListener(*this, [this] { OnPlayButton(); });
  if (Engine::Button* b = homeButton.get()) b->onClick.AddListener(*this, [this] { OnHome(); });
  if (Engine::Button* b = confirmYes.get()) b->onClick.AddListener(*this, [this] { OnConfirmBuy(); });
  if (Engine::Button* b = confirmNo.get()) b->onClick.AddListener(*this, [this] { OnCancelBuy(); });
}

void PanelMine::OnEnable() {
  Setup();
  for (auto& ref : mineSlots)
    if (MineSlot* slot = ref.get()) {
      // The princess comes first so that buff is already set when the first restored worker starts
      // its trip; otherwise that trip would run at full length.
      slot->CheckPrincess();
      slot->CheckWorker();
    }
  Invoke([this] { ShowTut(); }, kTutorialDelay);
}

void PanelMine::OnDisable() {
  // A question or a guide never waits for a panel that is closed.
  OnCancelBuy();
  HideHand();
  // The stock is not touched, as only UpdateSlot takes from it. The references are cleared because
  // Setup creates a pool item only where the reference is empty.
  if (MineItem* w = worker.get()) world().Destroy(&w->gameObject());
  if (MineItem* p = princess.get()) world().Destroy(&p->gameObject());
  worker = nullptr;
  princess = nullptr;
}

void PanelMine::CheckCoin() {
  if (Engine::Label* label = coinText.get()) label->text = std::to_string(GameData::Of(world()).Coin());
}

void PanelMine::UpdateText() {
  if (Engine::Label* label = workerCountText.get()) label->text = std::to_string(GameData::Of(world()).Worker());
  if (Engine::Label* label = princessCountText.get()) label->text = std::to_string(GameData::Of(world()).Princess());
  if (Engine::Object* empty = workerEmpty.get()) empty->SetActive(GameData::Of(world()).Worker() <= 0);
  if (Engine::Object* empty = princessEmpty.get()) empty->SetActive(GameData::Of(world()).Princess() <= 0);
}

// Returns true when the question is showing and the answer will come through the buttons. False
// means there is no way to ask, and OnUnlockButton then buys at once.
bool PanelMine::AskToBuy(MineSlot& slot) {
  Engine::Object* question = confirmPanel.get();
  if (!question || !confirmYes) return false;
  buying = &slot;
  if (Engine::LocalizedLabel* text = confirmText.get()) {
    text->SetParameterValue("COIN", std::to_string(slot.price), false);
    text->Apply();
  }
  question->SetActive(true);
  return true;
}

void PanelMine::OnConfirmBuy() {
  // Read before OnCancelBuy, which clears buying.
  MineSlot* slot = buying.get();
  OnCancelBuy();
  if (slot) slot->Buy();
}

void PanelMine::OnCancelBuy() {
  buying = nullptr;
  if (Engine::Object* question = confirmPanel.get()) question->SetActive(false);
}

// Call it once per item, since every call adds another listener. A drop target without a MineSlot
// arrives as null and UpdateContainer ignores it.
void PanelMine::Listen(MineItem& mineItem) {
  Engine::DragDropItem* drag = mineItem.item.get();
  if (!drag) return;
  drag->OnDone.AddListener(*this, [this](Engine::Object* target, Engine::DragDropItem* dropped) {
    UpdateContainer(target ? target->GetComponent<MineSlot>() : nullptr,
                    dropped ? dropped->GetComponent<MineItem>() : nullptr);
  });
}

MineItem* PanelMine::CreatePoolItem(const Engine::PrefabOf<MineItem>& prefab, Engine::Object* holder) {
  if (!holder) return nullptr;
  MineItem* item = world().Instantiate(prefab, holder);
  if (!item) return nullptr;
  // Marks the item as not yet paid for, so its first placement takes one from the stock.
  item->currentItem = true;
  Listen(*item);
  return item;
}

// One figure stands for the whole stock: with 5 workers the pool shows a single one. Calling this
// again while that figure is there creates nothing.
void PanelMine::Setup() {
  _workerCount = GameData::Of(world()).Worker();
  _princessCount = GameData::Of(world()).Princess();
  if (_workerCount > 0 && !worker) worker = CreatePoolItem(workerPrefab, workerTr.get());
  if (_princessCount > 0 && !princess) princess = CreatePoolItem(princessPrefab, princessTr.get());
}

// The order matters. The pool reference is dropped first so Setup can make a replacement, and
// UpdateSlot lowers the stock before Setup reads it: placing the last worker takes the stock from
// 1 to 0 and the pool stays empty.
void PanelMine::UpdateContainer(MineSlot* mineSlot, MineItem* mineItem) {
  if (!mineSlot || !mineItem) return;
  if (worker == mineItem) worker = nullptr;
  if (princess == mineItem) princess = nullptr;
  // currentItem has to be read here, before UpdateSlot clears it; it tells a pool item from one
  // that was already placed.
  mineSlot->UpdateSlot(mineItem, !mineItem->currentItem);
  Setup();
  const Engine::Vec3 play = PlayButtonPosition();
  if (GameData::Of(world()).WorkerTutDone() == 0 && mineItem->kind == MineItem::MineItemKind::Worker) {
    GameData::Of(world()).SetWorkerTutDone(1);
    ShowHand("tap", play, play, true);
  }
  if (GameData::Of(world()).PrincessTutDone() == 0 && mineItem->kind == MineItem::MineItemKind::Princess) {
    GameData::Of(world()).SetPrincessTutDone(1);
    ShowHand("tap", play, play, true);
  }
}

void PanelMine::UpdateMineWorker() {
  for (auto& ref : mineSlots)
    if (MineSlot* slot = ref.get()) slot->UpdateWorker();
}

void PanelMine::UpdateMinePrincess() {
  for (auto& ref : mineSlots)
    if (MineSlot* slot = ref.get()) slot->UpdatePrincess();
}

// The slots take drops only while something is being dragged.
void PanelMine::CheckBox(bool active) {
  for (auto& ref : mineSlots)
    if (MineSlot* slot = ref.get())
      if (auto* area = slot->GetComponent<Engine::Widget>()) area->setEnabled(active);
}

void PanelMine::ShowTut() {
  // This runs after a delay, so the panel may have been closed since it was opened.
  if (!isActiveAndEnabled()) return;
  bool placing = false;
  if (GameData::Of(world()).WorkerTutDone() == 0 && worker && workerTr) {
    ShowHand("hold", PoolHandStart(*workerTr), FirstSlotPosition());
    placing = true;
  }
  // There is one hand, so when both guides are due this call replaces the worker's and the
  // princess guide is the one shown.
  if (GameData::Of(world()).PrincessTutDone() == 0 && princess && princessTr) {
    ShowHand("hold", PoolHandStart(*princessTr), FirstSlotPosition());
    placing = true;
  }
  // Placed last time but never played: the step left is the way to play.
  if (!placing && (GameData::Of(world()).WorkerTutDone() == 1 || GameData::Of(world()).PrincessTutDone() == 1)) {
    const Engine::Vec3 play = PlayButtonPosition();
    ShowHand("tap", play, play, true);
  }
}

void PanelMine::OnPlayButton() {
  FinishPlacedGuides();
  Controller::Loading::In(world())->LoadScene(false, true);
  Controller::LogLevelEvent(world(), Services::HandleAnalytics::LEVEL_MINE_PLAY, GameData::Of(world()).Level());
}

// Only a step at 1 moves on. A guide still at 0 stays there, so it is shown again at a later
// opening until the player has placed that item.
void PanelMine::FinishPlacedGuides() {
  if (GameData::Of(world()).WorkerTutDone() == 1) GameData::Of(world()).SetWorkerTutDone(2);
  if (GameData::Of(world()).PrincessTutDone() == 1) GameData::Of(world()).SetPrincessTutDone(2);
  HideHand();
}

void PanelMine::HideHand() {
  Engine::PositionTween* tween = hand.get();
  if (!tween) return;
  tween->setEnabled(false);
  tween->gameObject().SetActive(false);
}

void PanelMine::OnHome() {
  if (Engine::Object* h = home.get()) h->SetActive(true);
  gameObject().SetActive(false);
  Controller::LogEvent(world(), Services::HandleAnalytics::BACK_HOME_MINE, "");
}

// Equal from and to keep the hand in place for a tap; different ones make it travel for a drag.
// The tween is rewound because the hand may be partway through an earlier guide.
void PanelMine::ShowHand(const char* animation, Engine::Vec3 from, Engine::Vec3 to, bool beside) {
  Engine::PositionTween* tween = hand.get();
  if (!tween) return;
  Engine::Object& handObject = tween->gameObject();
  handObject.SetActive(true);
  tween->setEnabled(true);
  // The fingertip is the hand's origin and the palm hangs below it to the right. Beside a
  // button the hand is mirrored and touches its left edge, so the palm hangs outside it and
  // the caption stays readable.
  handObject.transform().setLocalScale({beside ? -1.0f : 1.0f, 1, 1});
  if (auto* figure = handObject.GetComponent<Engine::SkeletonAnimation>())
    figure->state().SetAnimation(0, animation, true);
  tween->from = from;
  tween->to = to;
  tween->ResetToBeginning();
  tween->PlayForward();
}

// Positions in the hand's space: the panel's, through the layout the panel is built with
// (the play button sits in a bar, each slot in a row of the slot list, the pool holders in
// the pool).
Engine::Vec3 PanelMine::PlayButtonPosition() const {
  Engine::Button* button = nextLevelButton.get();
  if (!button) return {};
  const Engine::Object& b = button->gameObject();
  float y = b.transform().localPosition().y + (b.parent() ? b.parent()->transform().localPosition().y : 0);
  const Engine::Widget* area = b.GetComponent<Engine::Widget>();
  // The position is the button's centre, so half the width leads to its left edge: centre 100 and
  // width 300 give -50. The bar's x is not added, which relies on the bar having no sideways
  // offset.
  const float leftEdge = b.transform().localPosition().x - (area ? area->size.x * 0.5f : 0);
  return {leftEdge + kHandInset, y, 0};
}

// Height comes from the holder's parent plus kHandRaise; the holder's own y is not used.
Engine::Vec3 PanelMine::PoolHandStart(const Engine::Object& holder) const {
  float y = (holder.parent() ? holder.parent()->transform().localPosition().y : 0) + kHandRaise;
  return {holder.transform().localPosition().x, y, 0};
}

// Adds the heights of the row and the list, so a row at -150 in a list at 200 gives 50. Without a
// first slot the result is the zero position.
Engine::Vec3 PanelMine::FirstSlotPosition() const {
  MineSlot* first = mineSlots.empty() ? nullptr : mineSlots.front().get();
  if (!first) return {};
  const Engine::Object& s = first->gameObject();
  const Engine::Object* row = s.parent();
  const Engine::Object* list = row ? row->parent() : nullptr;
  float y = (row ? row->transform().localPosition().y : 0) + (list ? list->transform().localPosition().y : 0);
  return {s.transform().localPosition().x, y, 0};
}

}  // namespace Mines
