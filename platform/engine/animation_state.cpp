/*
 * Plays animations on numbered tracks and turns them into a skeleton's pose. Update moves each
 * track's entry along in time and runs its start, event and completion callbacks. ApplyLater then
 * notes the times to pose at, and ApplyPending builds the pose from the setup pose, track by
 * track, keeping each track's result as the start of its next crossfade. Changing or clearing a
 * track first makes the pose still pending, because that pose depends on the tracks as they stood.
 * Callbacks may replace entries or drop the whole state, so the update checks for that after
 * running them.
 */
#include "platform/engine/animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Engine {
namespace {

// Times compare with this tolerance, so that 30 steps of 1/60 s make 0.5 s.
constexpr double kTimeEpsilon = 1e-6;

// Values are worked out from the rest pose, not from what lower tracks left, so a later track
// replaces an earlier one: rest x 10 with a sampled 3 gives 13 whatever was there before. An empty
// timeline leaves its property alone, and the masks record which bones and slots were touched.
void ApplyAnimation(const Animation& a, float time, Skeleton& skeleton, std::vector<char>& boneMask,
                    std::vector<char>& slotMask) {
  const SkeletonData& data = skeleton.data();
  for (const BoneTimeline& tl : a.bones) {
    const BoneData& rest = data.bones()[tl.bone];
    BonePose& p = skeleton.bones()[tl.bone];
    if (!tl.translate.empty()) {
      Vec2 v = Sample(tl.translate, time);
      p.x = rest.x + v.x;
      p.y = rest.y + v.y;
    }
    if (!tl.rotate.empty()) p.rotation = rest.rotation + Sample(tl.rotate, time);
    if (!tl.scale.empty()) {
      Vec2 v = Sample(tl.scale, time);
      p.scaleX = rest.scaleX * v.x;
      p.scaleY = rest.scaleY * v.y;
    }
    if (!tl.translate.empty() || !tl.rotate.empty() || !tl.scale.empty()) boneMask[tl.bone] = 1;
  }
  for (const SlotTimeline& tl : a.slots) {
    Color& c = skeleton.slotColors()[tl.slot];
    if (!tl.color.empty()) c = Sample(tl.color, time);
    // Alpha comes after color so that its own timeline wins over the alpha in the color keys.
    if (!tl.alpha.empty()) c.a = Sample(tl.alpha, time);
    if (!tl.color.empty() || !tl.alpha.empty()) slotMask[tl.slot] = 1;
  }
}

// Rotations take the short way round, so a crossfade from 350 to 10 degrees turns 20 degrees.
BonePose MixPose(const BonePose& a, const BonePose& b, float t) {
  // The result is not wrapped into 0 to 360: from 10 to 350 the turn is -20, so halfway is 0 and
  // the end is -10.
  float turn = std::remainder(b.rotation - a.rotation, 360.0f);
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), a.rotation + turn * t, Lerp(a.scaleX, b.scaleX, t),
          Lerp(a.scaleY, b.scaleY, t)};
}

}  // namespace

// ---- entries ----

const std::string& TrackEntry::animationName() const {
  static const std::string kEmpty = "<empty>";
  static const std::string kNone;
  if (animation_) return animation_->name;
  if (!missingName_.empty()) return missingName_;
  return empty_ ? kEmpty : kNone;
}

float TrackEntry::animationTime() const {
  if (!animation_) return 0;
  const double d = animation_->duration;
  // Looping time wraps, so 5 s into a 2 s animation samples at 1 s; a zero length is kept out of
  // fmod, which would give NaN. Without looping, the time stops at the end and the last pose
  // holds.
  if (loop) return d > 0 ? static_cast<float>(std::fmod(trackTime_, d)) : 0;
  return static_cast<float>(std::min(trackTime_, d));
}

// ---- state ----

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data, World* world, const Component* owner)
    : data_(data ? std::move(data) : Skeleton().dataPtr()), world_(world), owner_(owner) {}

template <class F>
void AnimationState::Call(const char* where, const TrackEntry& entry, const EventData* event, F&& fn) {
  if (!world_) {
    fn();
    return;
  }
  world_->GuardAs(
      [&] {
        std::string text = std::string(where) + " of \"" + entry.animationName() + "\"";
        if (event) text += " at \"" + event->name + "\"";
        return text + " in " + (owner_ ? world_->DescribeIfLive(owner_) : std::string("a state with no owner"));
      },
      fn);
}

TrackEntryPtr AnimationState::NewEntry(int track) {
  auto e = std::make_shared<TrackEntry>();
  e->track_ = track;
  e->mixDuration = defaultMix;
  // An entry made inside a frame is held for that frame: Update gives it a step of zero, so its
  // first pose is at time 0 and not one step in. Entries made outside a frame get -1 and are not
  // held.
  e->holdFrame_ = world_ && world_->inFrame() ? world_->time().frameCount : -1;
  return e;
}

// The result is never null, so callers can set callbacks on it unchecked. After Drop, or with a
// track out of range, the entry sits on no track and its callbacks do not run.
TrackEntryPtr AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  if (dropped_) return std::make_shared<TrackEntry>();
  if (track < 0 || track >= kMaxTracks) {
    Log::Warning("Track " + std::to_string(track) + " is out of range for animation \"" + std::string(name) +
                 "\" of skeleton \"" + data_->name() + "\"");
    return std::make_shared<TrackEntry>();
  }
  const Animation* animation = data_->FindAnimation(name);
  TrackEntryPtr e = NewEntry(track);
  if (!animation) {
    // A chain of steps waits on this entry's completion: an animation the rig lacks plays
    // as one that takes no time, so the chain goes on instead of waiting for ever.
    // A rig that could not be read has said why once already; each of its animations missing
    // is no news.
    if (data_->lastError().empty())
      Log::Warning("Animation \"" + std::string(name) + "\" not found in skeleton \"" + data_->name() + "\"");
    // An empty name is replaced because animationName takes an empty missingName_ to mean that
    // nothing is missing.
    e->missingName_ = name.empty() ? std::string("<unnamed>") : std::string(name);
    Install(track, e);
    return e;
  }
  e->animation_ = animation;
  e->loop = loop;
  Install(track, e);
  return e;
}

TrackEntryPtr AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  if (dropped_ || track < 0 || track >= kMaxTracks) return std::make_shared<TrackEntry>();
  TrackEntryPtr e = NewEntry(track);
  e->empty_ = true;
  // A negative duration counts as 0, which completes at the entry's first update. The entry poses
  // nothing itself, so the track fades to what lower tracks or the setup pose give.
  e->mixDuration = std::max(0.0f, mixDuration);
  Install(track, e);
  return e;
}

void AnimationState::Install(int track, TrackEntryPtr entry) {
  // The pending pose must come first: it still belongs to the outgoing entry, and it refreshes the
  // last output that the crossfade below starts from.
  ApplyPending();
  if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
  Track& tr = tracks_[track];
  if (tr.current) tr.current->current_ = false;
  // The fade starts from the track's last output, which is already a blend if a fade was under
  // way, so an interrupted crossfade goes on without a jump. A track with no output yet starts at
  // full weight.
  tr.mixing = tr.hasOutput;
  if (tr.mixing) {
    tr.fromBones = tr.lastBones;
    tr.fromSlots = tr.lastSlots;
    tr.fromBoneMask = tr.lastBoneMask;
    tr.fromSlotMask = tr.lastSlotMask;
  }
  tr.mixTime = 0;
  tr.current = std::move(entry);
  tr.current->current_ = true;
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[track].current;
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
  ApplyPending();
  Track& tr = tracks_[track];
  if (tr.current) tr.current->current_ = false;
  tr.current = nullptr;
  tr.mixing = false;
  // With its output forgotten, the track's next animation starts without a crossfade.
  tr.hasOutput = false;
}

void AnimationState::ClearTracks() {
  for (size_t t = 0; t < tracks_.size(); ++t) ClearTrack(static_cast<int>(t));
}

void AnimationState::Drop() {
  // Set before the tracks are cleared, this also stops an Update that is running when a callback
  // calls Drop.
  dropped_ = true;
  ClearTracks();
  for (auto id : listenerIds_) events_.Remove(id);
  listenerIds_.clear();
}

// ---- listeners ----

AnimationState::ListenerId AnimationState::AddEventListener(Listener listener) {
  // Each listener is wrapped on its own, so the guard in Call applies to it separately and names
  // the entry and event concerned.
  ListenerId id = events_.Add([this, l = std::move(listener)](TrackEntry& e, const EventData& d) {
    Call("animation event listener", e, &d, [&] { l(e, d); });
  });
  listenerIds_.push_back(id);
  return id;
}

AnimationState::ListenerId AnimationState::AddEventListener(const Live& owner, Listener listener) {
  ListenerId id = events_.Add(owner, [this, l = std::move(listener)](TrackEntry& e, const EventData& d) {
    Call("animation event listener", e, &d, [&] { l(e, d); });
  });
  listenerIds_.push_back(id);
  return id;
}

void AnimationState::RemoveEventListener(ListenerId id) {
  events_.Remove(id);
  listenerIds_.erase(std::remove(listenerIds_.begin(), listenerIds_.end(), id), listenerIds_.end());
}

void AnimationState::RemoveEventListeners(const Live& owner) { events_.Remove(owner); }

// ---- update ----

bool AnimationState::Replaced(int track, const TrackEntryPtr& entry) const {
  // True once a callback has set another entry, cleared the track or dropped the state; the caller
  // must then leave the old entry alone.
  return dropped_ || track >= static_cast<int>(tracks_.size()) || tracks_[track].current != entry;
}

void AnimationState::Update(float dt) {
  if (dropped_) return;
  const long frame = world_ ? world_->time().frameCount : 0;
  // Tracks are reached by index and the size is read anew each time, because a callback may add
  // tracks and resize tracks_ in the middle of the loop.
  for (int t = 0; t < static_cast<int>(tracks_.size()) && !dropped_; ++t) {
    TrackEntryPtr e = tracks_[t].current;  // kept alive through its own callbacks
    if (!e) continue;
    if (!e->started_) {
      // The start waits for the first update, which lets the caller set onStart on the entry
      // SetAnimation returned. An entry that replaces this one during onStart gets its own start
      // at the next update.
      e->started_ = true;
      if (e->onStart) Call("animation start", *e, nullptr, [&] { e->onStart(*e); });
      if (Replaced(t, e)) continue;
    }
    const bool held = world_ && e->holdFrame_ == frame;
    // Time never runs backwards: a negative timeScale stands still. The crossfade uses the scaled
    // step too, so at timeScale 0.5 it takes twice as long.
    const double step = held ? 0.0 : std::max(0.0, static_cast<double>(dt) * e->timeScale);
    tracks_[t].mixTime += step;
    AdvanceEntry(t, e, step);
  }
}

void AnimationState::AdvanceEntry(int track, const TrackEntryPtr& e, double step) {
  const double to = e->trackTime_ + step;
  e->trackTime_ = to;
  if (e->isMissing()) {
    if (!e->ended_) {
      e->ended_ = true;
      Complete(e);
    }
    return;
  }
  if (e->empty_) {
    if (!e->ended_ && to + kTimeEpsilon >= e->mixDuration) {
      e->ended_ = true;
      Complete(e);
    }
    return;
  }
  if (e->loop) {
    AdvanceLooping(track, e, to);
    return;
  }
  // A finished entry stays current and holds its last pose, but delivers no more events and
  // completes only once.
  if (e->ended_) return;
  const Animation& a = *e->animation_;
  // nextEvent_ is a cursor that relies on events sorted by time, and it moves on before the
  // listeners run. An event at time 0 goes out at the first update, even while the entry is held.
  while (e->nextEvent_ < a.events.size() && a.events[e->nextEvent_].time <= to + kTimeEpsilon) {
    Deliver(e, a.events[e->nextEvent_++]);
    if (Replaced(track, e)) return;
  }
  if (to + kTimeEpsilon >= a.duration) {
    e->ended_ = true;
    Complete(e);
  }
}

void AnimationState::AdvanceLooping(int track, const TrackEntryPtr& e, double to) {
  const Animation& a = *e->animation_;
  const double d = a.duration;
  if (d <= 0) {  // a pass takes no time: one pass per update
    for (const EventData& ev : a.events) {
      Deliver(e, ev);
      if (Replaced(track, e)) return;
    }
    Complete(e);
    return;
  }
  // Each turn finishes one pass, its events before its completion. With a length of 0.5, an event
  // at 0.2 and `to` at 1.3, the event fires for 0.2, 0.7 and 1.2, with completions at 0.5 and 1.0
  // in between.
  for (int passes = 0;;) {
    const double start = e->pass_ * d;
    while (e->nextEvent_ < a.events.size() && start + a.events[e->nextEvent_].time <= to + kTimeEpsilon) {
      Deliver(e, a.events[e->nextEvent_++]);
      if (Replaced(track, e)) return;
    }
    if (start + d > to + kTimeEpsilon) return;
    Complete(e);
    if (Replaced(track, e)) return;
    ++e->pass_;
    e->nextEvent_ = 0;
    if (++passes < kMaxPassesPerUpdate) continue;
    // Too many passes in one step: skip to the pass that holds `to`, dropping the rest.
    e->pass_ = static_cast<int>(std::floor((to + kTimeEpsilon) / d));
    // Events of this pass up to `to` are stepped over undelivered, so the next update resumes with
    // the first one after it.
    const double skipStart = e->pass_ * d;
    while (e->nextEvent_ < a.events.size() && skipStart + a.events[e->nextEvent_].time <= to + kTimeEpsilon)
      ++e->nextEvent_;
    return;
  }
}

void AnimationState::Complete(const TrackEntryPtr& e) {
  // Counted first, so the callback sees a number that includes this completion.
  ++e->completions_;
  if (e->onComplete) Call("animation completion", *e, nullptr, [&] { e->onComplete(*e); });
}

void AnimationState::Deliver(const TrackEntryPtr& e, const EventData& event) { events_.Raise(*e, event); }

// ---- pose ----

void AnimationState::Apply(Skeleton& skeleton) {
  ApplyLater(skeleton);
  ApplyPending();
}

// Only notes what to pose, so a second call before the pose is made replaces the first at little
// cost. The skeleton is kept by pointer and must live until ApplyPending runs.
void AnimationState::ApplyLater(Skeleton& skeleton) {
  // Timelines address bones and slots by index, which fits only a skeleton built from the same
  // data.
  if (skeleton.dataPtr() != data_) return;
  for (Track& tr : tracks_) {
    if (!tr.current) continue;
    const TrackEntry& e = *tr.current;
    // Copied now, so that updates made before ApplyPending do not shift the pose.
    tr.poseTime = e.animationTime();
    tr.poseMixTime = tr.mixTime;
    tr.poseMixDuration = e.mixDuration;
    // A crossfade is over for good at the first pose past its end, whether that pose is made
    // or a later one replaces it.
    tr.mixing = tr.mixing && e.mixDuration > 0 && tr.mixTime < e.mixDuration;
  }
  pending_ = &skeleton;
}

void AnimationState::ApplyPending() {
  if (!pending_) return;
  Skeleton& skeleton = *pending_;
  pending_ = nullptr;
  skeleton.SetToSetupPose();
  const size_t nb = data_->bones().size(), ns = data_->slots().size();
  for (Track& tr : tracks_) {
    if (!tr.current) continue;
    const TrackEntry& e = *tr.current;
    boneMask_.assign(nb, 0);
    slotMask_.assign(ns, 0);
    if (e.animation_) ApplyAnimation(*e.animation_, tr.poseTime, skeleton, boneMask_, slotMask_);
    if (tr.mixing) {
      // The divisor is above 0, as ApplyLater ends the mixing otherwise. At 0.05 s of a 0.2 s fade
      // the weight is 0.25, a quarter of the way to the new pose.
      const float w = static_cast<float>(tr.poseMixTime / tr.poseMixDuration);
      for (size_t i = 0; i < nb; ++i)
        if (tr.fromBoneMask[i]) {
          // A bone only the old output moved eases back to what lower tracks or the setup pose
          // give, and is marked as this track's so that a further crossfade still carries it.
          skeleton.bones()[i] = MixPose(tr.fromBones[i], skeleton.bones()[i], w);
          boneMask_[i] = 1;
        }
      for (size_t i = 0; i < ns; ++i)
        if (tr.fromSlotMask[i]) {
          skeleton.slotColors()[i] = Lerp(tr.fromSlots[i], skeleton.slotColors()[i], w);
          slotMask_[i] = 1;
        }
    }
    tr.lastBones = skeleton.bones();
    tr.lastSlots = skeleton.slotColors();
    tr.lastBoneMask = boneMask_;
    tr.lastSlotMask = slotMask_;
    tr.hasOutput = true;
  }
}

// ---- waiting in routines ----

WaitForCallback AnimationEnd(TrackEntryPtr entry) {
  // Resumes on completion only, which for a looping entry is the end of a pass; an entry replaced
  // before that does not resume the wait. Assigning onComplete afterwards discards this chain.
  return WaitForCallback([entry](WaitForCallback::Resume resume) {
    if (!entry) return;
    // Chained rather than restored: the callback cannot replace itself while it runs, and a
    // stale resume does nothing.
    entry->onComplete = [before = std::move(entry->onComplete), resume](TrackEntry& e) {
      if (before) before(e);
      resume();
    };
  });
}

WaitForCallback AnimationEvent(AnimationState& state, const Live& owner, std::string name) {
  return WaitForCallback([&state, &owner, name = std::move(name)](WaitForCallback::Resume resume) {
    // The listener needs its own id to remove itself, but the id exists only once AddEventListener
    // returns, so both share it through this pointer.
    auto id = std::make_shared<AnimationState::ListenerId>();
    *id = state.AddEventListener(owner, [&state, name, resume, id](TrackEntry&, const EventData& e) {
      if (e.name != name) return;
      // Removed before resuming, so a routine that at once waits for the same event again is not
      // heard twice.
      state.RemoveEventListener(*id);
      resume();
    });
  });
}

}  // namespace Engine
