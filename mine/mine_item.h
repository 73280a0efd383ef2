// A worker or a princess of the mine panel. Workers walk from their slot to its mine, dig,
// walk back and pay coins on every return; a princess stands in her slot and halves its
// workers' trips. Both are dragged between the pool and the slots under the mine's drop rules.
#pragma once

#include <string>

#include "mine/mine_info.h"
#include "platform/engine/animation_state.h"
#include "platform/engine/audio.h"
#include "platform/engine/live.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/skeleton_animation.h"
#include "platform/engine/ui/drag_drop_item.h"
#include "platform/engine/ui/drop_container.h"

namespace Mines {
class MineSlot;
}

namespace Mines {


class MineItem : public Engine::Component {
 public:
  enum class MineItemKind { Worker = 0, Princess = 1 };

  // Where a worker stands in its slot, and how far it walks to the mine entrance.
  // A worker's place at the cart, where its trips start and end; a princess stands at the
  // cart's far end, clear of a worker coming back.
  static constexpr Engine::Vec3 kSlotPosition{-80, -130, 0};
  static constexpr Engine::Vec3 kPrincessPosition{-210, -130, 0};
  static constexpr float kWalkDistance = 200;
  // Trip lengths without a princess; she halves both.
  static constexpr float kTripSeconds = 7.5f;
  static constexpr float kWalkSeconds = 2.5f;

  Engine::Transform* t = nullptr;
  float _yTime = 0;  // from a trip's start to the start of its walk back
  float _tTime = 0;  // one walk
  Engine::Ref<Engine::DragDropItem> item;
  MineItemKind kind = MineItemKind::Worker;
  Engine::Ref<MineSlot> parent;  // the slot a worker works for
  bool currentItem = false;      // the pool's item, not yet placed
  bool dragItem = false;
  Engine::Ref<Engine::SkeletonAnimation> anim;
  Engine::Ref<Engine::AudioSource> audioSource;
  MineKind _mineKind = MineKind::Gold;
  Engine::RoutineHandle _working;

  // Coins a worker brings back from one trip to a mine of this kind.
  static int CoinsPerDig(MineKind mineKind);

  void StartWorking(MineKind mineKind);
  Engine::Routine Working();
  Engine::TrackEntryPtr Track(int trackIndex, const std::string& animName, bool loop);
  Engine::Vec3 NewPosition(float x) const;
  void OnDragItem(bool drag);
  void StateOnEvent(Engine::TrackEntry& trackEntry, const Engine::EventData& e);
  // The drop rules, run by the drag item when the finger is lifted.
  void OnRelease(Engine::DragDropItem& dragged, Engine::DropContainer* found, Engine::Object* origin);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void FaceX(float scaleX);
  void SetDigSound(bool on);
  void TurnAway(Engine::DragDropItem& dragged, Engine::Object* origin);
};

}  // namespace Mines
