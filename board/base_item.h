// Every board object that carries a stat: the hero, enemies, the boss, items, weapons.
#pragma once

#include <string>

#include "core/kinds.h"
#include "core/level_model.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/skeleton_animation.h"

namespace Item {

class Floor;
class StatPopup;

class BaseItem : public Engine::Component {
 public:
  int id = 0;  // the number of what it is, read by its kind below
  // What the hero holds, or what an armed enemy carries.
  Data::WeaponId weaponId = Data::WeaponId::Fists;
  Engine::Ref<Floor> floor;
  int stat = 0;
  std::string statStr;
  Data::ItemKind kind = Data::ItemKind::Item;   // set in the template
  Engine::Ref<Engine::WorldLabel> statText;     // optional
  Engine::Ref<Engine::SkeletonAnimation> anim;  // optional
  // What a change of this object's power floats up from its cause (optional).
  Engine::PrefabOf<StatPopup> changePopup;
  // How an item whose text lowers the power is told apart from one that raises it: a tint of
  // its drawing and its label's badge (a tint of white and a clear badge change nothing).
  Engine::Color harmfulTint{1, 1, 1, 1};
  Engine::LabelBadge harmfulBadge;
  Engine::Ref<Engine::Object> harmfulMark;  // optional; shown only on a harmful item

  Data::EnemyId AsEnemy() const { return static_cast<Data::EnemyId>(id); }  // an enemy's or a boss's look
  Data::ItemId AsItem() const { return static_cast<Data::ItemId>(id); }
  Data::WeaponId AsWeapon() const { return static_cast<Data::WeaponId>(id); }
  bool Archer() const {
    return (kind == Data::ItemKind::Enemy || kind == Data::ItemKind::Boss) && Data::IsArcher(AsEnemy());
  }

  void SetStat(int kindNumber, Floor* onFloor, const std::string& s, bool all);
  // Whether taking this object's stat text lowers a power (-8, ÷2, ×0).
  bool Harmful() const;
  // Takes on the look of what it is, armed with `armedWith` unless that is fists, just after
  // its stat is set; only the characters have looks to choose from.
  virtual void Dress(Data::WeaponId armedWith) { (void)armedWith; }
  // Sets an animation with no cross-fade; none when the object has no animation, or while
  // its pose is held (a character's death owns its animations to the end).
  Engine::TrackEntryPtr Track(int track, const std::string& animName, bool loop);
  // Stores a new value and counts the label to it.
  void ApplyStat(int newStat);
  // Shows a change of power the rules decided (a kill, a pick-up, an arrow): the power becomes
  // the change's `after`, floated up from `from`, the cause's place in the world.
  void ShowChange(const Rules::Event& change, Engine::Vec3 from);
  // Where this object's number shows (its label, else its feet): where its effects come from.
  Engine::Vec3 LabelPosition() const;

  void Hide(bool canAttackEnemy);
  void OnActionDone(bool canAttackEnemy);

 protected:
  void Start() override { OnStart(); }
  void Update() override { OnUpdate(); }
  // The characters' start-up and per-frame work.
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  // Runs after every ApplyStat: the characters count their label to the new value.
  virtual void OnStatApplied() {}
  virtual bool PoseHeld() const { return false; }
  // Track without the hold: for the sequence that holds the pose.
  Engine::TrackEntryPtr PlayTrack(int track, const std::string& animName, bool loop);
};

}  // namespace Item
