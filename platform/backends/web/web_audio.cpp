/*
 * Keeps a record of each voice in voices_ and sounds it through Web Audio nodes held on the
 * JavaScript side. The EM_JS functions find those nodes by voice id and the sample buffers by clip
 * address. Before the page is unlocked Start only records a voice; OnUnlocked later walks that
 * record for the output made last. Play uploads a clip's samples on first use and then starts a
 * node, while pausing stops the node and remembers its position.
 */
#include "platform/backends/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <cstdint>

#include "platform/engine/log.h"

// The Web Audio side, kept on Module.sound: the context, a buffer per clip, a node per voice.
EM_JS(int, spireleap_sound_unlock, (), {
  var s = Module.sound || (Module.sound = {buffers : {}, voices : {}});
  if (!s.context) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    s.context = new Context();
  }
  if (s.context.state != 'running') s.context.resume();
  return 1;
});

// A hidden page's context is suspended (no mixing, no wake-ups of the audio thread); shown
// again, it resumes where it was. Before the first touch there is no context to suspend.
EM_JS(void, spireleap_sound_suspend, (int suspended), {
  var s = Module.sound;
  if (!s || !s.context) return;
  if (suspended) s.context.suspend(); else s.context.resume();
});

EM_JS(void, spireleap_sound_buffer, (int clip, const int16_t* samples, int frames, int channels, int rate), {
  var s = Module.sound;
  var buffer = s.context.createBuffer(channels, frames, rate);
  for (var c = 0; c < channels; ++c) {
    var out = buffer.getChannelData(c);
    // HEAP16 is indexed in 16-bit units, hence the halved address. The samples are interleaved: in
    // stereo, frame 3 of channel 1 is sample 3 * 2 + 1 = 7. Dividing by 32768 maps 16384 to 0.5
    // and -32768 to -1.
    for (var i = 0; i < frames; ++i) out[i] = HEAP16[(samples >> 1) + i * channels + c] / 32768;
  }
  s.buffers[clip] = buffer;
});

EM_JS(void, spireleap_sound_forget, (int clip), {
  if (Module.sound) delete Module.sound.buffers[clip];
});

// A source node can be started only once, so each start or resume makes a new one. startedAt is
// set back by the offset so that stopping measures from the clip's beginning: resumed at 3 s and
// stopped 2 s later gives 5 s, modulo the clip's length. The identity check in onended keeps an
// old source's late event from removing the voice that replaced it under the same id.
EM_JS(void, spireleap_sound_play, (double id, int clip, int loop, float volume, double offset), {
  var s = Module.sound;
  var buffer = s.buffers[clip];
  if (!buffer) return;
  var source = s.context.createBufferSource();
  source.buffer = buffer;
  source.loop = !!loop;
  var gain = s.context.createGain();
  gain.gain.value = volume;
  source.connect(gain);
  gain.connect(s.context.destination);
  var voice = {source : source, gain : gain, startedAt : s.context.currentTime - offset, duration : buffer.duration};
  source.onended = function() { if (s.voices[id] === voice) delete s.voices[id]; };
  source.start(0, offset % buffer.duration);
  s.voices[id] = voice;
});

// Stops a voice; gives how far into its clip it was (seconds), or -1 when it was not playing.
EM_JS(double, spireleap_sound_stop, (double id), {
  var s = Module.sound;
  var voice = s && s.voices[id];
  if (!voice) return -1;
  delete s.voices[id];
  try { voice.source.stop(); } catch (e) {}
  return (s.context.currentTime - voice.startedAt) % voice.duration;
});

EM_JS(void, spireleap_sound_volume, (double id, float volume), {
  var voice = Module.sound && Module.sound.voices[id];
  if (voice) voice.gain.gain.value = volume;
});

namespace Engine {
namespace {

WebAudioOutput* current = nullptr;
// Shared by every output and never set back to false, so an output made later does not wait for
// another touch.
bool isUnlocked = false;

// The clip's address is its key on the JavaScript side; no other clip can take that address while
// buffered_ keeps this one alive.
int ClipHandle(const AudioClip* clip) { return static_cast<int>(reinterpret_cast<uintptr_t>(clip)); }

}  // namespace

WebAudioOutput::WebAudioOutput() { current = this; }

WebAudioOutput::~WebAudioOutput() {
  for (auto& [id, voice] : voices_)
    if (voice.playing) spireleap_sound_stop(static_cast<double>(id));
  for (auto& [clip, kept] : buffered_) spireleap_sound_forget(ClipHandle(clip));
  // A newer output may have taken over current and must keep it.
  if (current == this) current = nullptr;
}

bool WebAudioOutput::unlocked() { return isUnlocked; }

void WebAudioOutput::Unlock() {
  if (isUnlocked) return;
  if (!spireleap_sound_unlock()) {
    Log::Warning("This browser has no Web Audio; the game plays silent");
    isUnlocked = true;  // asked once
    return;
  }
  isUnlocked = true;
  if (current) current->OnUnlocked();
}

void WebAudioOutput::SetSuspended(bool suspended) { spireleap_sound_suspend(suspended ? 1 : 0); }

void WebAudioOutput::OnUnlocked() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!it->second.loop) {
      it = voices_.erase(it);
      continue;
    }
    if (!it->second.paused) Play(it->first, it->second);
    ++it;
  }
}

void WebAudioOutput::Play(VoiceId id, Voice& voice) {
  const AudioClip* clip = voice.clip.get();
  if (!buffered_.count(clip)) {
    auto samples = clip->data();
    // Nothing is marked as buffered or playing here, so a later Play asks for the samples again.
    if (!samples || samples->empty()) return;
    spireleap_sound_buffer(ClipHandle(clip), samples->data(), clip->frames(), clip->channels(), clip->frequency());
    buffered_[clip] = voice.clip;  // the clip stays alive while Web Audio holds its buffer
  }
  spireleap_sound_play(static_cast<double>(id), ClipHandle(clip), voice.loop ? 1 : 0, voice.volume, 0);
  voice.playing = true;
}

void WebAudioOutput::Start(const VoiceStart& start) {
  if (!start.clip) return;
  Voice& voice = voices_[start.id];
  voice.clip = start.clip;
  voice.loop = start.loop;
  voice.volume = start.volume;
  if (isUnlocked && current == this) Play(start.id, voice);
}

void WebAudioOutput::Stop(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  if (it->second.playing) spireleap_sound_stop(static_cast<double>(id));
  voices_.erase(it);
}

void WebAudioOutput::SetPaused(VoiceId id, bool paused) {
  auto it = voices_.find(id);
  if (it == voices_.end() || it->second.paused == paused) return;
  Voice& voice = it->second;
  voice.paused = paused;
  if (!isUnlocked) return;
  if (paused) {
    // The playing flag stays set when a short sound ends by itself; stopping it then gives -1, and
    // resuming leaves the voice silent instead of replaying it.
    voice.pausedAt = voice.playing ? spireleap_sound_stop(static_cast<double>(id)) : -1;
    voice.playing = false;
  } else if (voice.pausedAt >= 0) {
    spireleap_sound_play(static_cast<double>(id), ClipHandle(voice.clip.get()), voice.loop ? 1 : 0, voice.volume,
                         voice.pausedAt);
    voice.playing = true;
  }
}

void WebAudioOutput::SetVolume(VoiceId id, float volume) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  // Kept even while nothing sounds, since the node is started at this volume.
  it->second.volume = volume;
  if (it->second.playing) spireleap_sound_volume(static_cast<double>(id), volume);
}

}  // namespace Engine
