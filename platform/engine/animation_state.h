// Plays a rig's animations by name on numbered tracks and poses a Skeleton from them.
//
// Rules the game relies on:
// - SetAnimation replaces the track's entry. The replaced entry never reports anything again
//   (no completion, no events), even from inside the update that is delivering its callbacks:
//   the rest of its events for that update are dropped.
// - An entry's onStart runs when it begins to apply, at the next Update.
// - onComplete runs at the end of every pass of a looping entry, and once when a non-looping
//   one reaches its end; that one then holds its last pose.
// - Events go to the state's listeners once per pass, in time order, also when one step
//   crosses several event times or loop ends. A step longer than kMaxPassesPerUpdate passes
//   delivers that many passes in order and skips the callbacks of the rest.
// - Track timing follows the world: an entry set during a frame starts at that frame's time
//   and first advances on the next frame (no world: it advances on the next Update).
// - A new entry crossfades from the pose its track showed over its mixDuration (which starts
//   at defaultMix and may be changed until the next Update). SetEmptyAnimation fades the
//   track's pose out; its entry completes once the fade is over.
// - Unknown animation names log a warning naming the animation and the skeleton, leave the
//   track as it was, and return a "none" entry that belongs to no track and never reports.
// - Callbacks and listeners go through World::Guard when the state has a world.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/routine.h"
#include "platform/engine/skeleton.h"
#include "platform/engine/skeleton_data.h"

namespace Engine {

class World;
class AnimationState;

class TrackEntry {
 public:
  using Callback = std::function<void(TrackEntry&)>;

  // The animation played; none for the empty animation, a "none" entry and a name the
  // skeleton does not have.
  const Animation* animation() const { return animation_; }
  const std::string& animationName() const;
  int trackIndex() const { return track_; }
  bool isEmptyAnimation() const { return empty_; }
  bool isNone() const { return track_ < 0; }
  // Asked for by a name the skeleton does not have: it completes at the next update, once,
  // so that whatever waits on it goes on.
  bool isMissing() const { return !missingName_.empty(); }
  // Still the current entry of its track (it can still report).
  bool isCurrent() const { return current_; }

  double trackTime() const { return trackTime_; }  // seconds played
  float animationTime() const;                     // where in the animation the pose is
  int completedPasses() const { return completions_; }

  bool loop = false;
  float mixDuration = 0;
  float timeScale = 1;
  Callback onStart;
  Callback onComplete;

 private:
  friend class AnimationState;
  const Animation* animation_ = nullptr;
  int track_ = -1;
  bool empty_ = false;
  std::string missingName_;
  bool current_ = false;
  bool started_ = false;
  bool ended_ = false;  // a non-looping entry has reached its end
  double trackTime_ = 0;
  int pass_ = 0;          // current pass of a looping entry
  size_t nextEvent_ = 0;  // first event of the pass not yet delivered
  int completions_ = 0;
  long holdFrame_ = -1;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
 public:
  static constexpr int kMaxTracks = 16;
  static constexpr int kMaxPassesPerUpdate = 64;

  using Listener = std::function<void(TrackEntry&, const EventData&)>;
  using ListenerId = Event<TrackEntry&, const EventData&>::Id;

  // The world, when given, supplies frame timing and guards the callbacks; the owner (the
  // component playing it) is named in the log when one of them throws.
  explicit AnimationState(std::shared_ptr<const SkeletonData> data, World* world = nullptr,
                          const Component* owner = nullptr);
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  float defaultMix = 0.15f;

  TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop);
  TrackEntryPtr SetEmptyAnimation(int track, float mixDuration);
  TrackEntryPtr GetCurrent(int track) const;
  // Ends the track's entry (or every track's) without completion; the pose snaps back.
  void ClearTrack(int track);
  void ClearTracks();

  // The state-wide event stream. A listener may add or remove listeners while an event is
  // being delivered; one added owner-bound drops out when its owner is destroyed.
  ListenerId AddEventListener(Listener listener);
  ListenerId AddEventListener(const Live& owner, Listener listener);
  void RemoveEventListener(ListenerId id);
  void RemoveEventListeners(const Live& owner);
  bool HasEventListeners() const { return events_.HasListeners(); }

  // Advances every track by dt seconds and delivers starts, events and completions.
  void Update(float dt);
  // Poses the skeleton from the setup pose through every track, lowest track first.
  void Apply(Skeleton& skeleton);
  // The pose Apply would make now, made only when it is needed: by ApplyPending (before the
  // skeleton is looked at) or by a change of the tracks (which crossfades from what the
  // tracks showed). Only the few figures of each track the pose reads are kept, so a frame
  // whose pose nothing looks at, and a run that draws nothing, makes none.
  void ApplyLater(Skeleton& skeleton);
  void ApplyPending();
  // Forgets a pose still to be made (its skeleton is going away).
  void CancelPending() { pending_ = nullptr; }

  // Ends everything: entries and listeners are dropped and no callback runs again, also
  // from inside an update in progress (the skeleton's data has been replaced).
  void Drop();

  const SkeletonData& data() const { return *data_; }

 private:
  struct Track {
    TrackEntryPtr current;
    double mixTime = 0;
    bool mixing = false;  // blending from the pose below
    std::vector<BonePose> fromBones;
    std::vector<Color> fromSlots;
    std::vector<char> fromBoneMask, fromSlotMask;
    // What the track showed at the last Apply, and which bones and slots it drove.
    bool hasOutput = false;
    std::vector<BonePose> lastBones;
    std::vector<Color> lastSlots;
    std::vector<char> lastBoneMask, lastSlotMask;
    // What the pose still to be made reads of the track, as it was when asked for.
    float poseTime = 0;
    double poseMixTime = 0;
    float poseMixDuration = 0;
  };

  TrackEntryPtr NewEntry(int track);
  void Install(int track, TrackEntryPtr entry);
  bool Replaced(int track, const TrackEntryPtr& entry) const;
  void AdvanceEntry(int track, const TrackEntryPtr& entry, double step);
  void AdvanceLooping(int track, const TrackEntryPtr& entry, double to);
  void Complete(const TrackEntryPtr& entry);
  void Deliver(const TrackEntryPtr& entry, const EventData& event);
  template <class F>
  void Call(const char* where, const TrackEntry& entry, const EventData* event, F&& fn);

  std::shared_ptr<const SkeletonData> data_;
  World* world_;
  const Component* owner_;
  std::vector<Track> tracks_;
  Event<TrackEntry&, const EventData&> events_;
  std::vector<ListenerId> listenerIds_;
  bool dropped_ = false;
  std::vector<char> boneMask_, slotMask_;  // scratch for Apply
  Skeleton* pending_ = nullptr;            // the skeleton of a pose asked for and not made yet
};

// Waits in a routine (`co_await AnimationEnd(entry)`) for the entry's next completion: the
// end of its next pass, or at once on the next update for a name the rig lacks. The entry's
// own onComplete, if any, still runs first. A replaced entry never completes.
WaitForCallback AnimationEnd(TrackEntryPtr entry);

// Waits for the next event called `name` raised by the state, on any entry. The listener is
// bound to `owner` and removed once it has fired.
WaitForCallback AnimationEvent(AnimationState& state, const Live& owner, std::string name);

}  // namespace Engine
