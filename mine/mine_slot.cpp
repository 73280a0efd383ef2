/*
 * Keeps one mine's lasting state in GameData and shows it as child objects while the panel is
 * open. SetUp draws the slot from the saved values and runs again after an unlock or a watched
 * video. CheckPrincess and CheckWorker rebuild the children from the save, UpdateSlot takes in
 * dropped items, and the recounts write what stands in the slot back to the save. While a restore
 * runs, _restoring stands in for workers not created yet. OnDisable destroys the children but
 * leaves the saved counts for the next opening.
 */
#include "mine/mine_slot.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/game_data.h"
#include "mine/mine_item.h"
#include "mine/panel_mine.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "screens/screen_services.h"
#include "services/handle_analytics.h"

namespace Mines {

using Data::GameData;

// Slot 2 stores its workers under "WorkerCount_2". Changing a prefix or a slot's id cuts it off
// from what players have already saved.
std::string MineSlot::Key(const char* base, int id) { return base + std::to_string(id); }

// The first mine is the free one every new player starts with.
bool MineSlot::IsUnlock(Engine::World& world, int id) {
  return GameData::Of(world).GetDataBool(Key("MineUnlock_", id), id == 1);
}
int MineSlot::WatchUnlockCount(Engine::World& world, int id) {
  return GameData::Of(world).GetDataInt(Key("MineWatchUnlockCount_", id), 0);
}
int MineSlot::WorkerCount(Engine::World& world, int id) {
  return GameData::Of(world).GetDataInt(Key("WorkerCount_", id), 0);
}
bool MineSlot::HasPrincess(Engine::World& world, int id) {
  return GameData::Of(world).GetDataBool(Key("Princess_", id), false);
}

bool MineSlot::IsUnlock() const { return IsUnlock(world(), id); }
void MineSlot::SetIsUnlock(bool value) { GameData::Of(world()).SetDataBool(Key("MineUnlock_", id), value); }
int MineSlot::WatchUnlockCount() const { return WatchUnlockCount(world(), id); }
void MineSlot::SetWatchUnlockCount(int value) {
  GameData::Of(world()).SetDataInt(Key("MineWatchUnlockCount_", id), value);
}
int MineSlot::WorkerCount() const { return WorkerCount(world(), id); }
void MineSlot::SetWorkerCount(int value) { GameData::Of(world()).SetDataInt(Key("WorkerCount_", id), value); }
bool MineSlot::HasPrincess() const { return HasPrincess(world(), id); }
void MineSlot::SetHasPrincess(bool value) { GameData::Of(world()).SetDataBool(Key("Princess_", id), value); }

std::string MineSlot::BoxName(MineKind kind) {
  switch (kind) {
    case MineKind::Gold:
      return "xe_vang";
    case MineKind::Diamond:
      return "xe_kimcuong";
    case MineKind::Ruby:
      return "xe_lucbao";
  }
  return "";
}

std::string MineSlot::MineName(MineKind kind) {
  switch (kind) {
    case MineKind::Gold:
      return "mine_vang";
    case MineKind::Diamond:
      return "mine_kimcuong";
    case MineKind::Ruby:
      return "mine_lucbao";
  }
  return "";
}

Mines::PanelMine* MineSlot::Mine() const { return Mines::PanelMine::In(world()); }

// The id is assigned first because the saved count and lock below are looked up by it. A diamond
// or ruby mine shows progress, so 2 of 5 videos reads "2/5"; a gold mine shows its plain price.
void MineSlot::SetUp(int id_, Condition condition_, MineKind mineKind_, int price_) {
  id = id_;
  condition = condition_;
  mineKind = mineKind_;
  price = price_;
  if (Engine::Label* label = numText.get()) label->text = std::to_string(id);
  if (Engine::Label* label = priceText.get())
    label->text = mineKind == MineKind::Gold ? std::to_string(price)
                                             : std::to_string(WatchUnlockCount()) + "/" + std::to_string(price);
  auto show = [](const Engine::Ref<Engine::Image>& image, const std::string& sprite) {
    if (Engine::Image* i = image.get()) {
      i->sprite = sprite;
      i->SetNativeSize();
    }
  };
  show(box, BoxName());
  show(mine, MineName());
  show(icon, condition == Condition::UnlockByCoin ? "coin" : "ads");
  const bool unlocked = IsUnlock();
  if (Engine::Object* lock = lockGo.get()) lock->SetActive(!unlocked);
  // Looks at the lock alone; UpdateContainerState later also closes a slot that is full.
  if (Engine::DropContainer* c = container.get()) c->setEnabled(unlocked);
}

void MineSlot::Start() {
  if (IsUnlock()) return;
  if (Engine::Button* button = unlockButton.get()) button->onClick.AddListener(*this, [this] { OnUnlockButton(); });
}

void MineSlot::OnDisable() {
  // The shake stops with the object; the button must not stay where the shake left it.
  if (_shaking)
    if (Engine::Button* button = unlockButton.get()) button->transform().setLocalPosition(_unlockRest);
  _shaking = false;
  if (Engine::LocalizedLabel* reason = refusedText.get()) reason->gameObject().SetActive(false);
  if (Engine::LocalizedLabel* payout = payoutText.get()) payout->gameObject().SetActive(false);
  for (auto it = mineItemList.rbegin(); it != mineItemList.rend(); ++it)
    if (MineItem* worker = it->get()) world().Destroy(&worker->gameObject());
  if (MineItem* placed = _princess.get()) world().Destroy(&placed->gameObject());
  // An item still held by the finger when the panel closed is in no list; it goes too, so the
  // next opening does not find it beside the restored ones.
  for (Engine::Object* child : gameObject().children())
    if (child->GetComponent<MineItem>() && !child->destroying()) world().Destroy(child);
  // Only the live references go. Saving a recount here would store zero workers and lose the ones
  // the player placed.
  mineItemList.clear();
  _princess = nullptr;
  // Workers the interrupted restore never reached must not be added to a later recount.
  _restoring = 0;
}

// The container closes only when 3 workers and a princess are all in place. With 3 workers and no
// princess it stays open, and MineItem::OnRelease turns away a fourth worker.
void MineSlot::UpdateContainerState() {
  if (Engine::DropContainer* c = container.get()) c->setEnabled(IsUnlock() && !IsFull());
}

// The item must already be a child of this slot, because the recounts below look only at children.
// With transfer false it came from the pool and costs one from the stock, so 4 workers become 3;
// an item moved between slots or returned to its own costs nothing.
void MineSlot::UpdateSlot(MineItem* mineItem, bool transfer) {
  mineItem->currentItem = false;
  if (mineItem->kind == MineItem::MineItemKind::Princess) {
    if (!transfer) GameData::Of(world()).SetPrincess(GameData::Of(world()).Princess() - 1);
    _princess = mineItem;
    mineItem->t->setLocalPosition(MineItem::kPrincessPosition);
  } else {
    if (!transfer) GameData::Of(world()).SetWorker(GameData::Of(world()).Worker() - 1);
    // Set before StartWorking, since the trip reads the princess's buff through parent and pays
    // through it.
    mineItem->parent = this;
    mineItem->t->setLocalPosition(MineItem::kSlotPosition);
    mineItem->StartWorking(mineKind);
  }
  UpdateWorker();
  UpdatePrincess();
  UpdateContainerState();
}

// Rebuilds the list from the children instead of adjusting it, so repeated calls give the same
// result. With one worker standing, one held and one still to be restored, the saved count is 2.
void MineSlot::UpdateWorker() {
  mineItemList.clear();
  for (Engine::Object* child : gameObject().children()) {
    MineItem* item = child->GetComponent<MineItem>();
    if (item && !child->destroying() && item->kind == MineItem::MineItemKind::Worker && !item->dragItem)
      mineItemList.push_back(item);
  }
  // Workers still to be restored count as placed, so a recount during the restore saves them.
  SetWorkerCount(static_cast<int>(mineItemList.size()) + _restoring);
  UpdateContainerState();
}

// Writes only when a princess is among the children. Picking her up clears the flag and the buff
// through this same loop, so the slot she leaves needs no write after she has moved.
void MineSlot::UpdatePrincess() {
  for (Engine::Object* child : gameObject().children()) {
    MineItem* item = child->GetComponent<MineItem>();
    if (!item || child->destroying() || item->kind != MineItem::MineItemKind::Princess) continue;
    SetHasPrincess(!item->dragItem);
    buff = !item->dragItem;
  }
  UpdateContainerState();
}

// The new item keeps currentItem false, so a later drop counts as a transfer and the pool stock is
// not charged again. Without Listen, the panel would not hear of that drop and UpdateSlot would
// not run.
MineItem* MineSlot::Restore(const Engine::PrefabOf<MineItem>& prefab) {
  MineItem* item = world().Instantiate(prefab, &gameObject());
  if (!item) return nullptr;
  if (Mines::PanelMine* panel = Mine()) panel->Listen(*item);
  return item;
}

// Sets the princess up directly instead of through UpdateSlot, because she is already saved and
// already paid for from the pool.
void MineSlot::CheckPrincess() {
  if (!HasPrincess()) return;
  MineItem* item = Restore(princessPrefab);
  if (!item) return;
  _princess = item;
  item->t->setLocalPosition(MineItem::kPrincessPosition);
  buff = true;
}

void MineSlot::CheckWorker() {
  const int saved = WorkerCount();
  if (saved > 0) {
    _checkWorkerCache = StartRoutine(RestoreWorkers(saved));
  } else if (GameData::Of(world()).WorkerTutDone() == 2) {
    AutoFill();
  }
}

// The count is taken once: a drag during the restore recounts the slot, and what it saves
// must still include the workers that have not appeared yet.
Engine::Routine MineSlot::RestoreWorkers(int count) {
  _restoring = count;
  for (int i = 0; i < count; ++i) {
    MineItem* item = Restore(workerPrefab);
    // From here the new child is counted by itself, so leaving it in _restoring would count it
    // twice. A failed creation is taken off as well.
    --_restoring;
    if (item) {
      item->parent = this;
      item->StartWorking(mineKind);
      mineItemList.push_back(item);
    }
    co_await Engine::WaitForSeconds(0.5f);
  }
  if (GameData::Of(world()).WorkerTutDone() == 2) {
    // With 3 workers the loop above takes 1.5 s and this adds 1 s, so filling starts after about
    // 2.5 s; with 1 worker it adds nothing.
    co_await Engine::WaitForSeconds(std::abs(count - 1) * 0.5f);
    AutoFill();
  }
}

// Asks only for the free places: with 1 worker saved, Fill gets 2. Workers still being restored
// are already in that saved count.
void MineSlot::AutoFill() {
  if (!IsUnlock() || WorkerCount() >= kMaxWorkers || GameData::Of(world()).Worker() <= 0) return;
  _autoFillCache = StartRoutine(Fill(kMaxWorkers - WorkerCount()));
}

// Each step takes whichever pool worker is shown at that moment. One the finger holds is the
// player's to place: the step waits for the release and then goes on with what the pool and
// this slot hold by then, so a worker the player dropped here counts towards the three.
Engine::Routine MineSlot::Fill(int count) {
  // Stock and free places are checked again at every step, since the player can drop workers
  // during the pauses. The counter grows only after a placement, so frames spent waiting for a
  // held worker use up none of the count.
  for (int i = 0; i < count && GameData::Of(world()).Worker() > 0 && WorkersHere() < kMaxWorkers;) {
    Mines::PanelMine* panel = Mine();
    MineItem* next = panel ? panel->worker.get() : nullptr;
    if (!next) co_return;
    if (next->dragItem) {
      co_await Engine::NextFrame{};
      continue;
    }
    // The parent changes first because UpdateContainer ends in a recount of this slot's children.
    // It also puts the next worker in the pool, which the following step picks up.
    next->gameObject().SetParent(&gameObject());
    panel->UpdateContainer(this, next);
    ++i;
    co_await Engine::WaitForSeconds(0.5f);
  }
}

int MineSlot::WorkersHere() const {
  // A worker of this slot being dragged still stands under it and comes back here unless the
  // player drops it elsewhere, so it keeps its place.
  int here = _restoring;
  for (Engine::Object* child : gameObject().children()) {
    const MineItem* item = child->GetComponent<MineItem>();
    if (item && !child->destroying() && item->kind == MineItem::MineItemKind::Worker) ++here;
  }
  return here;
}

// Gold mines are bought with coins, the others with rewarded videos. A price of 0, or a panel that
// cannot ask, leads straight to Buy.
void MineSlot::OnUnlockButton() {
  if (IsUnlock()) return;
  if (mineKind == MineKind::Gold) {
    if (GameData::Of(world()).Coin() < price) {
      Refuse();
      return;
    }
    // Coins are spent only after the player says yes, once, on the panel's question.
    Mines::PanelMine* panel = Mine();
    if (price > 0 && panel && panel->AskToBuy(*this)) return;
    Buy();
    return;
  }
  // The video ends later, when this slot may be gone, so the callback holds a Ref and checks it
  // instead of using a raw pointer.
  Engine::Ref<MineSlot> self(this);
  Controller::ShowVideoReward(world(), [self](bool watched) {
    if (MineSlot* slot = self.get()) slot->OnVideo(watched);
  });
}

// Repeats the checks made at the tap, because coins and lock can change while the question is
// open. Coins equal to the price are enough and leave 0.
void MineSlot::Buy() {
  if (IsUnlock() || mineKind != MineKind::Gold) return;
  if (GameData::Of(world()).Coin() < price) {
    Refuse();
    return;
  }
  GameData::Of(world()).SetCoin(GameData::Of(world()).Coin() - price);
  SetIsUnlock(true);
  // Redraws from the saved lock just written, which hides the lock and opens the container.
  SetUp(id, condition, mineKind, price);
}

// Expects fewer coins than the price: with 380 coins and a price of 500 the text says 120 are
// missing.
void MineSlot::Refuse() {
  if (Engine::LocalizedLabel* reason = refusedText.get()) {
    reason->SetParameterValue("COIN", std::to_string(price - GameData::Of(world()).Coin()), false);
    reason->gameObject().SetActive(true);
    reason->Apply();
    _refusedUntil = world().time().time + kRefusedSeconds;
    Invoke(
        [this] {
          // Each tap schedules its own hiding. After taps at 0 s and 1 s the limit is 2.8 s, so
          // the call at 1.8 s returns here and the one at 2.8 s hides the text. The small margin
          // absorbs rounding in the times.
          if (world().time().time + 1e-3 < _refusedUntil) return;  // a later tap keeps it up
          if (Engine::LocalizedLabel* r = refusedText.get()) r->gameObject().SetActive(false);
        },
        kRefusedSeconds);
  }
  Engine::Button* button = unlockButton.get();
  if (!button) return;
  // A tap during a shake must not record the shifted position as the rest position, or the button
  // would drift.
  if (!_shaking) _unlockRest = button->transform().localPosition();
  if (_shake) StopRoutine(_shake);
  _shake = StartRoutine(Shake());
}

// A sine swing that fades linearly to nothing. Halfway, at 0.2 s, fade is 0.5 and the reach is 9
// pixels of the 18; the whole shake holds 3.6 swings.
Engine::Routine MineSlot::Shake() {
  _shaking = true;
  constexpr float kTurnsPerSecond = 9;
  float elapsed = 0;
  while (elapsed < kShakeSeconds) {
    if (Engine::Button* button = unlockButton.get()) {
      const float fade = 1 - elapsed / kShakeSeconds;
      const float dx = kShakeWidth * fade * std::sin(elapsed * kTurnsPerSecond * 2 * 3.14159265f);
      button->transform().setLocalPosition({_unlockRest.x + dx, _unlockRest.y, _unlockRest.z});
    }
    co_await Engine::NextFrame{};
    elapsed += world().time().deltaTime;
  }
  if (Engine::Button* button = unlockButton.get()) button->transform().setLocalPosition(_unlockRest);
  _shaking = false;
}

// The resting place is stored on the first payout only, because a later one can arrive while the
// label is still rising. Position and alpha are reset each time, since the previous pop left the
// label raised and transparent.
void MineSlot::PopPayout(int amount) {
  Engine::LocalizedLabel* payout = payoutText.get();
  if (!payout || !gameObject().activeInHierarchy()) return;
  Engine::Object& node = payout->gameObject();
  if (!_payoutPlaced) {
    _payoutRest = node.transform().localPosition();
    _payoutPlaced = true;
  }
  payout->SetParameterValue("COIN", std::to_string(amount), false);
  node.SetActive(true);
  payout->Apply();
  node.transform().setLocalPosition(_payoutRest);
  if (Engine::Label* label = node.GetComponent<Engine::Label>()) label->color.a = 1;
  Engine::Tween::MoveLocal(node, {_payoutRest.x, _payoutRest.y + kPayoutRise, _payoutRest.z}, kPayoutSeconds)
      .SetEase(Engine::Ease::OutCubic);
  Engine::Ref<Engine::Object> popped(&node);
  Engine::Tween::AlphaTo(node, 0, kPayoutSeconds).SetEase(Engine::Ease::InCubic).OnComplete([popped] {
    if (Engine::Object* n = popped.get()) n->SetActive(false);
  });
}

// Counts one finished video; with a price of 3 the third one unlocks the mine. SetUp comes after
// the saves because it reads both the count and the lock to redraw the slot.
void MineSlot::OnVideo(bool watched) {
  const bool diamond = mineKind == MineKind::Diamond;
  Engine::Log::Debug(std::string(diamond ? "ShowVideoReward:01 " : "ShowVideoReward:02 ") +
                     (watched ? "True" : "False"));
  if (!watched) return;
  SetWatchUnlockCount(WatchUnlockCount() + 1);
  if (WatchUnlockCount() >= price) SetIsUnlock(true);
  Controller::LogEvent(world(), Services::HandleAnalytics::VIDEO_REWARD, diamond ? "diamond_mine" : "ruby_mine");
  SetUp(id, condition, mineKind, price);
}

void MineSlot::PlayFx() {
  // The kind is used as the index, so the enum values must run from 0 and stay below
  // kMineKindCount; at() throws for anything else.
  if (Engine::ParticleEffect* effect = fx.at(static_cast<size_t>(mineKind)).get()) effect->Play();
}

void MineSlot::PlayCollectFx() {
  if (Engine::ParticleEffect* effect = collectFx.at(static_cast<size_t>(mineKind)).get()) effect->Play();
}

}  // namespace Mines
