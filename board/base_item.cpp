/*
 * Holds the stat of a board object, writes it on the object's label and reports when the object is
 * finished with. SetStat has to come first, since it stores the number, floor and text that the
 * other methods read. Later changes of power come in through ShowChange, which floats up the
 * difference and ends in ApplyStat and its hook. Hide and OnActionDone tell the floor and then the
 * world's listeners.
 */
#include "board/base_item.h"

#include "board/board_events.h"
#include "board/floor.h"
#include "board/stat_popup.h"
#include "core/game_utils.h"
#include "core/rules.h"

namespace Item {

void BaseItem::SetStat(int kindNumber, Floor* onFloor, const std::string& s, bool all) {
  id = kindNumber;
  floor = onFloor;
  statStr = s;
  stat = Core::GameUtils::Stat(s);
  // The values are stored before this exit, so an object without a label still plays with its real
  // stat.
  if (!statText) return;
  if (all) {
    // A rescue worth nothing (the chest, a worker, the princess) carries no "+0".
    const bool worthless = stat == 0 && kind == Data::ItemKind::Item && Data::IsRescue(AsItem());
    statText->text =
        worthless ? std::string() : Core::GameUtils::Symbol(statStr) + Core::GameUtils::ToKMB(stat);
    const bool harmful = Harmful();
    if (harmful) {
      if (anim) anim->SetColor(harmfulTint);
      if (harmfulBadge.fill.a > 0) statText->badge = harmfulBadge;
    }
    if (harmfulMark) harmfulMark->SetActive(harmful);
  } else
    statText->text = stat > 0 ? Core::GameUtils::ToKMB(stat) : std::string();
}

bool BaseItem::Harmful() const {
  return kind != Data::ItemKind::Enemy && kind != Data::ItemKind::Boss && kind != Data::ItemKind::Player &&
         Rules::Lowers(statStr);
}

Engine::TrackEntryPtr BaseItem::Track(int track, const std::string& animName, bool loop) {
  if (PoseHeld()) return nullptr;
  return PlayTrack(track, animName, loop);
}

Engine::TrackEntryPtr BaseItem::PlayTrack(int track, const std::string& animName, bool loop) {
  if (!anim) return nullptr;
  Engine::TrackEntryPtr entry = anim->state().SetAnimation(track, animName, loop);
  if (entry) entry->mixDuration = 0;
  return entry;
}

void BaseItem::ApplyStat(int newStat) {
  stat = newStat;
  OnStatApplied();
}

void BaseItem::ShowChange(const Rules::Event& change, Engine::Vec3 from) {
  const std::string text = StatPopup::ChangeText(change.before, change.after, change.text);
  if (!text.empty() && changePopup.prefab)
    if (StatPopup* popup = world().Instantiate(changePopup, nullptr, from)) popup->Show(text, change.after > change.before);
  // The new power is stored even when there was no text or popup to show.
  ApplyStat(change.after);
}

Engine::Vec3 BaseItem::LabelPosition() const {
  if (const Engine::WorldLabel* l = statText.get()) return l->transform().position();
  return transform().position();
}

void BaseItem::Hide(bool canAttackEnemy) {
  gameObject().SetActive(false);
  OnActionDone(canAttackEnemy);
}

void BaseItem::OnActionDone(bool canAttackEnemy) {
  // The floor drops the object from its list first, so a listener that asks the floor what is left
  // no longer finds it there.
  if (floor) floor->OnChanged(this);
  BoardEvents::Of(world()).OnObjectDone.Raise(*this, canAttackEnemy);
}

}  // namespace Item
