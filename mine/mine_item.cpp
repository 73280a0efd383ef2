/*
 * Drives one draggable figure: a worker's endless trips and the rules for dropping it.
 * StartWorking places the worker and starts Working, whose last tween pays and starts Working
 * again, so the loop continues through that callback rather than inside the routine. A drag stops
 * the loop and makes the panel recount its slots. The release handler then moves the item or turns
 * it away, and OnDone tells the panel's listener about the slot it ended in.
 */
#include "mine/mine_item.h"

#include <cmath>
#include <stdexcept>

#include "core/game_data.h"
#include "mine/mine_slot.h"
#include "mine/panel_mine.h"
#include "platform/engine/tween.h"

namespace Mines {

using Data::GameData;

int MineItem::CoinsPerDig(MineKind mineKind) {
  switch (mineKind) {
    case MineKind::Gold:
      return 3;
    case MineKind::Diamond:
      return 7;
    case MineKind::Ruby:
      return 12;
  }
  throw std::out_of_range("mine kind " + std::to_string(static_cast<int>(mineKind)) + " has no pay");
}

// Has to run before StartWorking or NewPosition, since both use t without a null check.
void MineItem::Awake() {
  t = &transform();
  _yTime = kTripSeconds;
  _tTime = kWalkSeconds;
}

void MineItem::Start() {
  if (Engine::SkeletonAnimation* figure = anim.get())
    figure->state().AddEventListener(
        *this, [this](Engine::TrackEntry& entry, const Engine::EventData& e) { StateOnEvent(entry, e); });
  Engine::DragDropItem* drag = item.get();
  if (!drag) return;
  drag->onDragAction.AddListener(*this, [this](bool dragging) { OnDragItem(dragging); });
  drag->onDragAction.AddListener(*this, [this](bool dragging) {
    if (Mines::PanelMine* panel = Mines::PanelMine::In(world())) panel->CheckBox(dragging);
  });
  drag->releaseHandler = [this](Engine::DragDropItem& dragged, Engine::DropContainer* found, Engine::Object* origin) {
    OnRelease(dragged, found, origin);
  };
}

void MineItem::StartWorking(MineKind mineKind) {
  _mineKind = mineKind;
  t->setLocalPosition(kSlotPosition);
  // A worker put back to work must not keep the loop it had before.
  StopRoutine(_working);
  _working = StartRoutine(Working());
}

// Reads the buff once, so a princess who arrives or leaves mid-trip changes only the next one.
// Without her a round is 7.5 s plus a 2.5 s walk back, so a gold worker earns 3 coins about every
// 10 s; with her, about every 5 s.
Engine::Routine MineItem::Working() {
  const bool buff = parent && parent->buff;
  _yTime = buff ? kTripSeconds / 2 : kTripSeconds;
  _tTime = buff ? kWalkSeconds / 2 : kWalkSeconds;

  FaceX(-1);
  Track(0, "walk2", true);
  Engine::Tween::MoveLocal(gameObject(), NewPosition(kWalkDistance), _tTime).OnComplete([this] {
    Track(0, "daovang", true);
    SetDigSound(true);
  });
  // The wait starts together with the outward walk, so 7.5 s leaves 5 s of digging after the 2.5 s
  // walk.
  co_await Engine::WaitForSeconds(_yTime);

  SetDigSound(false);
  FaceX(1);
  Track(0, "walk", true);
  // The target is relative to where the worker stands now: out from x -80 to 120, then back to
  // -80.
  Engine::Tween::MoveLocal(gameObject(), NewPosition(-kWalkDistance), _tTime).OnComplete([this] {
    const int pay = CoinsPerDig(_mineKind);
    GameData::Of(world()).SetCoin(GameData::Of(world()).Coin() + pay);
    if (MineSlot* slot = parent.get()) {
      slot->PlayCollectFx();
      slot->PopPayout(pay);
    }
    _working = StartRoutine(Working());
  });
}

Engine::TrackEntryPtr MineItem::Track(int trackIndex, const std::string& animName, bool loop) {
  Engine::SkeletonAnimation* figure = anim.get();
  if (!figure) return nullptr;
  return figure->state().SetAnimation(trackIndex, animName, loop);
}

Engine::Vec3 MineItem::NewPosition(float x) const {
  Engine::Vec3 p = t->localPosition();
  return {p.x + x, p.y, p.z};
}

void MineItem::OnDragItem(bool drag) {
  // Set before the recounts below, because UpdateWorker leaves out held workers.
  dragItem = drag;
  if (drag && kind == MineItemKind::Worker) {
    StopAllRoutines();
    // The walk under way belongs to the stopped trip: its end would pay and start another.
    Engine::Tween::Kill(gameObject(), Engine::TweenKind::Position);
    SetDigSound(false);
    Track(0, "stand", true);
  }
  Mines::PanelMine* panel = Mines::PanelMine::In(world());
  if (!panel) return;
  panel->UpdateMineWorker();
  if (kind == MineItemKind::Princess) panel->UpdateMinePrincess();
}

void MineItem::StateOnEvent(Engine::TrackEntry&, const Engine::EventData& e) {
  if (e.name != "effect") return;
  if (MineSlot* slot = parent.get()) slot->PlayFx();
}

void MineItem::OnRelease(Engine::DragDropItem& dragged, Engine::DropContainer* found, Engine::Object* origin) {
  if (!found || !found->enabled()) {
    TurnAway(dragged, origin);
    return;
  }
  MineSlot* target = found->GetComponent<MineSlot>();
  if (!target) {
    dragged.MoveInto(*found);
    return;
  }
  // Picking a worker up already triggered a recount without it, so lifting one of 3 saves 2 and
  // frees a place.
  const bool fits =
      kind == MineItemKind::Princess ? !target->HasPrincess() : target->WorkerCount() < MineSlot::kMaxWorkers;
  if (!fits) {
    TurnAway(dragged, origin);
    return;
  }
  dragged.MoveInto(*found);
  dragged.OnDone.Invoke(&target->gameObject(), &dragged);
}

// Back under the origin, at the spot the drag began: a slot places its items again itself,
// and the pool has no layout of its own to put a returned item back in its place.
void MineItem::TurnAway(Engine::DragDropItem& dragged, Engine::Object* origin) {
  dragged.ReturnToOrigin();
  // The drag stopped the worker's trips; OnDone leads to UpdateSlot, which starts them again.
  if (origin && origin->GetComponent<MineSlot>()) dragged.OnDone.Invoke(origin, &dragged);
}

void MineItem::FaceX(float scaleX) {
  Engine::SkeletonAnimation* figure = anim.get();
  if (!figure) return;
  Engine::Transform& tr = figure->transform();
  Engine::Vec3 s = tr.localScale();
  // Taking the absolute value first makes the result depend only on the wanted side: -0.5 turned
  // to 1 gives 0.5, and the size is kept.
  tr.setLocalScale({std::fabs(s.x) * scaleX, s.y, s.z});
}

void MineItem::SetDigSound(bool on) {
  Engine::AudioSource* source = audioSource.get();
  if (!source) return;
  source->setEnabled(on);
  if (on) source->Play();
}

}  // namespace Mines
