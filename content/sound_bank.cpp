#include "content/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "content/mine_content.h"
#include "feedback/sound_data.h"
#include "platform/engine/log.h"

namespace Content {
namespace {

using Feedback::SoundData;

constexpr double kRate = Engine::AudioClip::kSampleRate;
constexpr double kTwoPi = 2 * std::numbers::pi;
// Every clip fades in and out over this long so that no clip starts or ends on a step.
constexpr double kEdgeFade = 0.003;

enum class Wave { Sine, Triangle, Square, Saw };

// A pitched voice. The pitch glides exponentially from `from` to `to` over the length.
struct Tone {
  double at = 0;        // start, seconds
  double length = 0.1;  // seconds, release included
  double from = 440;    // Hz
  double to = 440;
  Wave wave = Wave::Sine;
  double duty = 0.5;  // pulse width of a square
  double gain = 0.5;
  double attack = 0.005;
  double decay = 0;  // time constant of the fall after the attack; 0 holds the level
  double release = 0.01;
  double vibratoHz = 0;
  double vibratoDepth = 0;  // semitones
  double lowpass = 0;       // Hz; 0 leaves the wave as it is
};

// A burst of filtered white noise; the low-pass cutoff glides like a tone's pitch.
struct Noise {
  double at = 0;
  double length = 0.1;
  double gain = 0.5;
  double attack = 0.002;
  double decay = 0.03;
  double release = 0.01;
  double lowFrom = 8000;
  double lowTo = 8000;
  double highpass = 0;  // Hz; 0 keeps the lows
  uint32_t seed = 1;
};

double Envelope(double t, double length, double attack, double decay, double release) {
  if (t < 0 || t >= length) return 0;
  double level = attack > 0 && t < attack ? t / attack : 1;
  if (decay > 0 && t > attack) level *= std::exp(-(t - attack) / decay);
  if (release > 0 && t > length - release) level *= (length - t) / release;
  return level;
}

// Smooths the jump of a square or saw edge over one sample, which keeps high notes from
// turning into a hiss of aliases.
double PolyBlep(double phase, double step) {
  if (phase < step) {
    double x = phase / step;
    return x + x - x * x - 1;
  }
  if (phase > 1 - step) {
    double x = (phase - 1) / step;
    return x * x + x + x + 1;
  }
  return 0;
}

double Oscillator(Wave wave, double phase, double step, double duty) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 4 * std::abs(phase - 0.5) - 1;
    case Wave::Saw:
      return 2 * phase - 1 - PolyBlep(phase, step);
    case Wave::Square: {
      double v = phase < duty ? 1 : -1;
      double shifted = phase + 1 - duty;
      return v + PolyBlep(phase, step) - PolyBlep(shifted - std::floor(shifted), step);
    }
  }
  return 0;
}

double OnePoleCoefficient(double cutoff) { return 1 - std::exp(-kTwoPi * cutoff / kRate); }

// A mono mix in floats: voices are added into it and it is scaled to 16 bits at the end.
class Mix {
 public:
  explicit Mix(int frames) : samples_(static_cast<size_t>(std::max(0, frames)), 0.0f) {}

  // A render called off adds nothing more; what it made is thrown away.
  void Add(const Tone& t) {
    if (Engine::RenderStopped()) return;
    Span span = SpanOf(t.at, t.length);
    double glide = std::log(t.to / t.from);
    double phase = 0, smoothed = 0;
    double alpha = t.lowpass > 0 ? OnePoleCoefficient(t.lowpass) : 1;
    for (int i = 0; i < span.count; ++i) {
      double time = i / kRate;
      double f = glide != 0 ? t.from * std::exp(glide * time / t.length) : t.from;
      if (t.vibratoDepth > 0) f *= std::exp2(t.vibratoDepth / 12 * std::sin(kTwoPi * t.vibratoHz * time));
      double step = f / kRate;
      double v = Oscillator(t.wave, phase, step, t.duty);
      phase += step;
      phase -= std::floor(phase);
      smoothed += alpha * (v - smoothed);
      samples_[span.first + i] +=
          static_cast<float>(t.gain * Envelope(time, t.length, t.attack, t.decay, t.release) * smoothed);
    }
  }

  void Add(const Noise& n) {
    if (Engine::RenderStopped()) return;
    Span span = SpanOf(n.at, n.length);
    uint32_t state = n.seed * 2654435761u + 1;
    double low1 = 0, low2 = 0, bass = 0;
    double glide = std::log(n.lowTo / n.lowFrom);
    double highAlpha = n.highpass > 0 ? OnePoleCoefficient(n.highpass) : 0;
    for (int i = 0; i < span.count; ++i) {
      double time = i / kRate;
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      double white = static_cast<double>(state) / 2147483648.0 - 1;
      double alpha = OnePoleCoefficient(n.lowFrom * std::exp(glide * time / n.length));
      low1 += alpha * (white - low1);
      low2 += alpha * (low1 - low2);
      double v = low2;
      if (highAlpha > 0) {
        bass += highAlpha * (v - bass);
        v -= bass;
      }
      samples_[span.first + i] +=
          static_cast<float>(n.gain * Envelope(time, n.length, n.attack, n.decay, n.release) * v);
    }
  }

  // Scaled so the loudest sample reaches `peak` of full scale, with faded edges.
  std::vector<int16_t> ToPcm(double peak, int channels) const {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    double scale = loudest > 0 ? peak * 32767 / loudest : 0;
    int fade = static_cast<int>(kEdgeFade * kRate);
    int frames = static_cast<int>(samples_.size());
    std::vector<int16_t> pcm;
    pcm.reserve(samples_.size() * channels);
    for (int i = 0; i < frames; ++i) {
      double edge = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(frames - 1 - i) / fade});
      auto value = static_cast<int16_t>(std::lround(samples_[i] * scale * edge));
      for (int c = 0; c < channels; ++c) pcm.push_back(value);
    }
    return pcm;
  }

 private:
  struct Span {
    int first;
    int count;
  };
  Span SpanOf(double at, double length) const {
    int first = std::clamp(static_cast<int>(std::lround(at * kRate)), 0, static_cast<int>(samples_.size()));
    int count = std::min(static_cast<int>(std::lround(length * kRate)), static_cast<int>(samples_.size()) - first);
    return {first, std::max(0, count)};
  }

  std::vector<float> samples_;
};

// ---- levels ----

// Peaks as shares of full scale. Whatever plays at once adds up in the mixer, so the levels
// leave room for it: the loudest effect over either track stays under -1 dBFS (0.891 of full
// scale) however the two line up. The ratios between the classes are the balance the sounds
// were made to; they only moved down together.
constexpr double kCeiling = 0.8912509;  // -1 dBFS
// Music sits under the effects.
constexpr double kMusicPeak = 0.315;
constexpr double kLoudPeak = 0.574;
constexpr double kBlowPeak = 0.49;
constexpr double kSoftPeak = 0.385;
// Held, buzzing sounds carry more energy for their peak; they stay lower to sit level with the blows.
constexpr double kSustainedPeak = 0.315;
static_assert(kLoudPeak + kMusicPeak <= kCeiling, "a loud effect over the music would pass -1 dBFS");
// The panels' jingles are summed bell notes scaled by this, not normalised: the win chord then
// peaks at about the blows' level and the falling lose line well under it.
constexpr double kJingleGain = 0.154;

using Recipe = std::function<void(Mix&)>;

std::shared_ptr<Engine::AudioClip> MakeClip(const std::string& name, double length, double peak, Recipe recipe) {
  return std::make_shared<Engine::AudioClip>(name, static_cast<float>(length), 1,
                                             [recipe = std::move(recipe), peak](int frames, int channels, int) {
                                               Mix mix(frames);
                                               recipe(mix);
                                               return mix.ToPcm(peak, channels);
                                             });
}

// ---- blows, one family per weapon; `v` is the variant 0 to 2 ----

// Fist: a low thud whose pitch falls fast, with a soft slap on top.
void Punch(Mix& m, double at, int v) {
  static constexpr double kPitch[] = {150, 172, 134};
  static constexpr double kSlap[] = {1400, 1900, 1000};
  m.Add(Tone{.at = at, .length = 0.24, .from = kPitch[v], .to = 48, .gain = 1.0, .attack = 0.002, .decay = 0.07});
  m.Add(Noise{.at = at,
              .length = 0.07,
              .gain = 0.45,
              .decay = 0.018,
              .lowFrom = kSlap[v],
              .lowTo = 300,
              .seed = 11u + static_cast<uint32_t>(v)});
}

// Sword: an airy swish, then the blade rings on inharmonic partials.
void Sword(Mix& m, double at, int v) {
  static constexpr double kRing[] = {1320, 1480, 1175};
  static constexpr double kPartials[][3] = {{1, 0.32, 0.26}, {2.76, 0.18, 0.16}, {5.40, 0.09, 0.09}};
  m.Add(Noise{.at = at,
              .length = 0.15,
              .gain = 0.55,
              .attack = 0.07,
              .decay = 0.04,
              .lowFrom = 900,
              .lowTo = 7000,
              .highpass = 700,
              .seed = 21u + static_cast<uint32_t>(v)});
  double hit = at + 0.1;
  m.Add(Noise{.at = hit,
              .length = 0.03,
              .gain = 0.35,
              .decay = 0.008,
              .lowFrom = 9000,
              .lowTo = 9000,
              .highpass = 2500,
              .seed = 31u + static_cast<uint32_t>(v)});
  for (const auto& p : kPartials) {
    double f = kRing[v] * p[0];
    m.Add(Tone{.at = hit,
               .length = 0.5,
               .from = f,
               .to = f * 0.998,
               .gain = p[1],
               .attack = 0.001,
               .decay = p[2],
               .release = 0.04,
               .vibratoHz = 5.5,
               .vibratoDepth = 0.04});
  }
}

// Hammer or club: a deep thump with a short wooden knock.
void Club(Mix& m, double at, int v) {
  static constexpr double kPitch[] = {115, 128, 102};
  static constexpr double kKnock[] = {380, 430, 340};
  m.Add(Tone{.at = at, .length = 0.32, .from = kPitch[v], .to = 40, .gain = 1.0, .attack = 0.003, .decay = 0.1});
  m.Add(Tone{.at = at,
             .length = 0.09,
             .from = kKnock[v],
             .to = kKnock[v] * 0.8,
             .wave = Wave::Triangle,
             .gain = 0.45,
             .attack = 0.001,
             .decay = 0.025});
  m.Add(Noise{.at = at,
              .length = 0.1,
              .gain = 0.5,
              .decay = 0.03,
              .lowFrom = 900,
              .lowTo = 250,
              .seed = 41u + static_cast<uint32_t>(v)});
}

// Mace: a bright clang, metal partials that beat against each other over a dull hit.
void Mace(Mix& m, double at, int v) {
  static constexpr double kBase[] = {440, 494, 415};
  static constexpr double kPartials[][3] = {
      {1, 0.30, 0.30}, {1.007, 0.16, 0.28}, {2.32, 0.24, 0.22}, {3.17, 0.18, 0.16}, {4.63, 0.12, 0.1}};
  m.Add(Noise{.at = at,
              .length = 0.06,
              .gain = 0.5,
              .decay = 0.015,
              .lowFrom = 9000,
              .lowTo = 5000,
              .highpass = 1800,
              .seed = 51u + static_cast<uint32_t>(v)});
  m.Add(Tone{.at = at, .length = 0.16, .from = 150, .to = 70, .gain = 0.55, .attack = 0.002, .decay = 0.05});
  for (const auto& p : kPartials) {
    double f = kBase[v] * p[0];
    m.Add(Tone{
        .at = at, .length = 0.72, .from = f, .to = f, .gain = p[1], .attack = 0.001, .decay = p[2], .release = 0.05});
  }
}

// Dagger: a quick, thin slice with a small glint.
void Dagger(Mix& m, double at, int v) {
  static constexpr double kTing[] = {3520, 3950, 3135};
  m.Add(Noise{.at = at,
              .length = 0.1,
              .gain = 0.7,
              .attack = 0.025,
              .decay = 0.03,
              .lowFrom = 9000,
              .lowTo = 3500,
              .highpass = 2200,
              .seed = 61u + static_cast<uint32_t>(v)});
  m.Add(Tone{.at = at + 0.05,
             .length = 0.14,
             .from = kTing[v],
             .to = kTing[v] * 0.99,
             .gain = 0.22,
             .attack = 0.001,
             .decay = 0.04});
}

// Axe: a heavy swing, then the chop bites into wood.
void Axe(Mix& m, double at, int v) {
  static constexpr double kPitch[] = {220, 245, 198};
  m.Add(Noise{.at = at,
              .length = 0.13,
              .gain = 0.45,
              .attack = 0.08,
              .decay = 0.04,
              .lowFrom = 500,
              .lowTo = 3200,
              .highpass = 300,
              .seed = 71u + static_cast<uint32_t>(v)});
  double chop = at + 0.1;
  m.Add(Noise{.at = chop,
              .length = 0.09,
              .gain = 0.8,
              .decay = 0.025,
              .lowFrom = 2600,
              .lowTo = 700,
              .seed = 81u + static_cast<uint32_t>(v)});
  m.Add(Tone{.at = chop, .length = 0.22, .from = kPitch[v], .to = 80, .gain = 0.9, .attack = 0.002, .decay = 0.06});
  m.Add(Tone{.at = chop,
             .length = 0.05,
             .from = 720,
             .to = 600,
             .wave = Wave::Triangle,
             .gain = 0.3,
             .attack = 0.001,
             .decay = 0.015});
}

struct Family {
  double length;
  void (*hit)(Mix&, double at, int variant);
};

constexpr Family kPunch{0.26, Punch};
constexpr Family kSword{0.62, Sword};
constexpr Family kClub{0.38, Club};
constexpr Family kMace{0.75, Mace};
constexpr Family kDagger{0.22, Dagger};
constexpr Family kAxe{0.34, Axe};

// A combo lands three blows of the family in a quick run, the last one on a low boom with
// a shimmer rising out of it.
constexpr double kComboLastBlow = 0.28;
double ComboLength(const Family& f) { return std::clamp(kComboLastBlow + f.length + 0.02, 0.8, 1.2); }

void Combo(Mix& m, const Family& f) {
  f.hit(m, 0, 0);
  f.hit(m, 0.13, 1);
  f.hit(m, kComboLastBlow, 2);
  m.Add(Tone{.at = kComboLastBlow,
             .length = 0.5,
             .from = 95,
             .to = 35,
             .gain = 0.8,
             .attack = 0.004,
             .decay = 0.16,
             .release = 0.05});
  static constexpr int kSparkle[] = {0, 4, 7, 12};
  for (int i = 0; i < 4; ++i) {
    double f6 = 1568 * std::exp2(kSparkle[i] / 12.0);
    m.Add(Tone{.at = kComboLastBlow + 0.02 + 0.06 * i,
               .length = 0.22,
               .from = f6,
               .to = f6,
               .gain = 0.12,
               .attack = 0.002,
               .decay = 0.07});
  }
}

// ---- the other effects ----

// A falling, wobbling cry.
void DeathFall(Mix& m) {
  m.Add(Tone{.at = 0,
             .length = 0.72,
             .from = 440,
             .to = 110,
             .wave = Wave::Square,
             .gain = 0.5,
             .attack = 0.01,
             .decay = 0.45,
             .release = 0.06,
             .vibratoHz = 8,
             .vibratoDepth = 0.4,
             .lowpass = 2200});
  m.Add(Noise{.at = 0, .length = 0.25, .gain = 0.25, .decay = 0.08, .lowFrom = 900, .lowTo = 300, .seed = 91});
}

// Three notes stepping down, the last one sagging.
void DeathSteps(Mix& m) {
  static constexpr double kSteps[][3] = {{0, 392, 392}, {0.17, 330, 330}, {0.34, 262, 196}};
  for (const auto& s : kSteps)
    m.Add(Tone{.at = s[0],
               .length = s[0] < 0.3 ? 0.17 : 0.38,
               .from = s[1],
               .to = s[2],
               .wave = Wave::Triangle,
               .gain = 0.7,
               .attack = 0.005,
               .decay = 0.25,
               .release = 0.04});
  m.Add(Tone{.at = 0.34, .length = 0.38, .from = 131, .to = 98, .gain = 0.35, .attack = 0.01, .decay = 0.2});
}

// A monster's low groan: a buzzing, wobbling saw over a breath of noise.
void Groan(Mix& m, int v) {
  static constexpr double kFrom[] = {95, 120, 80};
  static constexpr double kTo[] = {65, 70, 55};
  m.Add(Tone{.at = 0,
             .length = 0.82,
             .from = kFrom[v],
             .to = kTo[v],
             .wave = Wave::Saw,
             .gain = 0.7,
             .attack = 0.08,
             .decay = 0.5,
             .release = 0.08,
             .vibratoHz = 5.0 + v,
             .vibratoDepth = 0.6,
             .lowpass = 900});
  m.Add(
      Tone{.at = 0, .length = 0.8, .from = kFrom[v] / 2, .to = kTo[v] / 2, .gain = 0.4, .attack = 0.08, .decay = 0.5});
  m.Add(Noise{.at = 0,
              .length = 0.7,
              .gain = 0.2,
              .attack = 0.1,
              .decay = 0.3,
              .lowFrom = 700,
              .lowTo = 300,
              .seed = 101u + static_cast<uint32_t>(v)});
}

// A chest: the lid creaks, then treasure sparkles.
void ChestOpens(Mix& m) {
  m.Add(Tone{.at = 0,
             .length = 0.36,
             .from = 160,
             .to = 190,
             .wave = Wave::Saw,
             .gain = 0.45,
             .attack = 0.05,
             .decay = 0.3,
             .release = 0.04,
             .vibratoHz = 23,
             .vibratoDepth = 1.5,
             .lowpass = 1500});
  static constexpr int kSparkle[] = {0, 4, 7, 12, 16};
  for (int i = 0; i < 5; ++i) {
    double f = 1046.5 * std::exp2(kSparkle[i] / 12.0);
    m.Add(Tone{.at = 0.3 + 0.07 * i, .length = 0.3, .from = f, .to = f, .gain = 0.3, .attack = 0.002, .decay = 0.1});
  }
}

// A rising fanfare: C, E, G, then a held high C over the chord.
void Hooray(Mix& m) {
  static constexpr double kNotes[] = {523.25, 659.25, 783.99};
  for (int i = 0; i < 3; ++i)
    m.Add(Tone{.at = 0.12 * i,
               .length = 0.12,
               .from = kNotes[i],
               .to = kNotes[i],
               .wave = Wave::Square,
               .duty = 0.25,
               .gain = 0.4,
               .attack = 0.004,
               .release = 0.02,
               .lowpass = 5000});
  m.Add(Tone{.at = 0.36,
             .length = 0.8,
             .from = 1046.5,
             .to = 1046.5,
             .wave = Wave::Square,
             .duty = 0.25,
             .gain = 0.4,
             .attack = 0.004,
             .decay = 0.9,
             .release = 0.12,
             .vibratoHz = 6,
             .vibratoDepth = 0.12,
             .lowpass = 5000});
  static constexpr double kChord[] = {523.25, 659.25, 783.99};
  for (double f : kChord)
    m.Add(Tone{.at = 0.36,
               .length = 0.8,
               .from = f,
               .to = f,
               .wave = Wave::Triangle,
               .gain = 0.22,
               .attack = 0.01,
               .decay = 0.7,
               .release = 0.12});
  m.Add(Tone{.at = 0.36,
             .length = 0.8,
             .from = 130.8,
             .to = 130.8,
             .wave = Wave::Triangle,
             .gain = 0.45,
             .attack = 0.01,
             .decay = 0.7,
             .release = 0.12});
}

// Picking the hero up: a soft pop that rises.
void PopUp(Mix& m) {
  m.Add(Tone{.at = 0, .length = 0.12, .from = 320, .to = 880, .gain = 0.8, .attack = 0.003, .decay = 0.04});
  m.Add(Tone{.at = 0,
             .length = 0.1,
             .from = 640,
             .to = 1760,
             .wave = Wave::Triangle,
             .gain = 0.15,
             .attack = 0.003,
             .decay = 0.03});
}

// Setting the hero down: a short thump.
void Land(Mix& m) {
  m.Add(Tone{.at = 0, .length = 0.18, .from = 150, .to = 50, .gain = 1.0, .attack = 0.002, .decay = 0.05});
  m.Add(Noise{.at = 0, .length = 0.05, .gain = 0.4, .decay = 0.015, .lowFrom = 700, .lowTo = 400, .seed = 111});
}

// The power-up zoom: a long sweep up with a shimmering octave above it.
void PowerUp(Mix& m) {
  m.Add(Tone{.at = 0,
             .length = 0.95,
             .from = 180,
             .to = 1400,
             .wave = Wave::Square,
             .gain = 0.35,
             .attack = 0.05,
             .release = 0.12,
             .vibratoHz = 12,
             .vibratoDepth = 0.3,
             .lowpass = 3000});
  m.Add(Tone{.at = 0,
             .length = 0.95,
             .from = 360,
             .to = 2800,
             .gain = 0.25,
             .attack = 0.1,
             .release = 0.12,
             .vibratoHz = 12,
             .vibratoDepth = 0.3});
}

// Taking an item: two bell notes a fifth apart.
void Chime(Mix& m) {
  static constexpr double kNotes[][2] = {{0, 1318.5}, {0.08, 1975.5}};
  for (const auto& n : kNotes) {
    m.Add(Tone{.at = n[0], .length = 0.34, .from = n[1], .to = n[1], .gain = 0.5, .attack = 0.002, .decay = 0.11});
    m.Add(Tone{.at = n[0],
               .length = 0.2,
               .from = n[1] * 2.01,
               .to = n[1] * 2.01,
               .gain = 0.12,
               .attack = 0.002,
               .decay = 0.05});
  }
}

// The hero is hurt: a short, throaty buzz.
void Hurt(Mix& m) {
  m.Add(Tone{.at = 0,
             .length = 0.22,
             .from = 200,
             .to = 120,
             .wave = Wave::Square,
             .duty = 0.3,
             .gain = 0.7,
             .attack = 0.01,
             .decay = 0.09,
             .release = 0.03,
             .vibratoHz = 30,
             .vibratoDepth = 0.5,
             .lowpass = 900});
  m.Add(Noise{.at = 0, .length = 0.05, .gain = 0.3, .decay = 0.015, .lowFrom = 1500, .lowTo = 800, .seed = 121});
}

// A bear's swipe: claws through the air and a rolling growl.
void BearSwipe(Mix& m) {
  m.Add(Noise{.at = 0,
              .length = 0.15,
              .gain = 0.5,
              .attack = 0.08,
              .decay = 0.04,
              .lowFrom = 600,
              .lowTo = 4000,
              .highpass = 400,
              .seed = 131});
  m.Add(Tone{.at = 0.08,
             .length = 0.55,
             .from = 75,
             .to = 60,
             .wave = Wave::Saw,
             .gain = 0.8,
             .attack = 0.06,
             .decay = 0.3,
             .release = 0.06,
             .vibratoHz = 9,
             .vibratoDepth = 0.8,
             .lowpass = 700});
}

// A button: a tiny click.
void Click(Mix& m) {
  m.Add(Tone{.at = 0, .length = 0.06, .from = 1000, .to = 600, .gain = 0.8, .attack = 0.003, .decay = 0.015});
  m.Add(Tone{.at = 0,
             .length = 0.03,
             .from = 2000,
             .to = 1800,
             .wave = Wave::Triangle,
             .gain = 0.15,
             .attack = 0.001,
             .decay = 0.008});
}

// A bow: the string twangs and the arrow hisses off.
void BowShot(Mix& m) {
  m.Add(Tone{.at = 0,
             .length = 0.35,
             .from = 196,
             .to = 185,
             .wave = Wave::Triangle,
             .gain = 0.7,
             .attack = 0.002,
             .decay = 0.1,
             .release = 0.03});
  m.Add(Tone{.at = 0, .length = 0.2, .from = 392, .to = 370, .gain = 0.2, .attack = 0.002, .decay = 0.05});
  m.Add(Noise{.at = 0.03,
              .length = 0.2,
              .gain = 0.3,
              .attack = 0.03,
              .decay = 0.06,
              .lowFrom = 6000,
              .lowTo = 2000,
              .highpass = 1500,
              .seed = 141});
}

// A stab: the dagger's slice landing on the fist's thud.
void Stab(Mix& m) {
  Dagger(m, 0, 0);
  Punch(m, 0.06, 1);
}

// Digging: a pickaxe clinks on rock.
void Dig(Mix& m) {
  m.Add(Tone{.at = 0, .length = 0.2, .from = 2100, .to = 2100, .gain = 0.3, .attack = 0.001, .decay = 0.06});
  m.Add(Tone{.at = 0, .length = 0.15, .from = 3300, .to = 3300, .gain = 0.18, .attack = 0.001, .decay = 0.04});
  m.Add(Noise{.at = 0, .length = 0.05, .gain = 0.4, .decay = 0.012, .lowFrom = 3000, .lowTo = 1500, .seed = 151});
  m.Add(Tone{.at = 0, .length = 0.12, .from = 200, .to = 90, .gain = 0.5, .attack = 0.002, .decay = 0.04});
}

// A mother's wail, falling away.
void Wail(Mix& m) {
  m.Add(Tone{.at = 0,
             .length = 0.8,
             .from = 600,
             .to = 250,
             .wave = Wave::Triangle,
             .gain = 0.6,
             .attack = 0.04,
             .decay = 0.5,
             .release = 0.08,
             .vibratoHz = 6,
             .vibratoDepth = 0.5});
  m.Add(Tone{.at = 0.05,
             .length = 0.75,
             .from = 900,
             .to = 375,
             .gain = 0.2,
             .attack = 0.04,
             .decay = 0.4,
             .release = 0.08,
             .vibratoHz = 6,
             .vibratoDepth = 0.5});
}

// Receiving a sword: the blade is drawn with a bright shing.
void Shing(Mix& m) {
  m.Add(Noise{.at = 0,
              .length = 0.25,
              .gain = 0.3,
              .attack = 0.02,
              .decay = 0.08,
              .lowFrom = 9000,
              .lowTo = 9000,
              .highpass = 3000,
              .seed = 161});
  static constexpr double kRing[] = {1760, 2637};
  for (double f : kRing)
    m.Add(Tone{
        .at = 0.05, .length = 0.5, .from = f, .to = f, .gain = 0.3, .attack = 0.002, .decay = 0.2, .release = 0.05});
}

// Receiving coins: the classic two-note coin.
void Coin(Mix& m) {
  m.Add(Tone{.at = 0,
             .length = 0.07,
             .from = 987.8,
             .to = 987.8,
             .wave = Wave::Square,
             .gain = 0.4,
             .attack = 0.002,
             .release = 0.01,
             .lowpass = 4000});
  m.Add(Tone{.at = 0.07,
             .length = 0.4,
             .from = 1318.5,
             .to = 1318.5,
             .wave = Wave::Square,
             .gain = 0.4,
             .attack = 0.002,
             .decay = 0.15,
             .release = 0.03,
             .lowpass = 4000});
}

struct Effect {
  SoundData sound;
  double length;
  double peak;
  Recipe recipe;
};

std::vector<Effect> Effects() {
  std::vector<Effect> effects;
  auto family = [&](SoundData first, SoundData combo, const Family& f) {
    for (int v = 0; v < 3; ++v)
      effects.push_back({static_cast<SoundData>(static_cast<int>(first) + v), f.length, kBlowPeak,
                         [f, v](Mix& m) { f.hit(m, 0, v); }});
    effects.push_back({combo, ComboLength(f), kLoudPeak, [f](Mix& m) { Combo(m, f); }});
  };
  family(SoundData::Dam1, SoundData::ComboDam, kPunch);
  family(SoundData::Kiem1, SoundData::ComboKiem, kSword);
  family(SoundData::Chuy1, SoundData::ComboChuy, kClub);
  family(SoundData::Mace1, SoundData::ComboMace, kMace);
  family(SoundData::Dagger1, SoundData::ComboDagger, kDagger);
  family(SoundData::Riu1, SoundData::ComboRiu, kAxe);
  for (int v = 0; v < 3; ++v)
    effects.push_back({static_cast<SoundData>(static_cast<int>(SoundData::QuaiGam1) + v), 0.85, kBlowPeak,
                       [v](Mix& m) { Groan(m, v); }});
  effects.push_back({SoundData::Chet1, 0.75, kSustainedPeak, DeathFall});
  effects.push_back({SoundData::Chet2, 0.75, kBlowPeak, DeathSteps});
  effects.push_back({SoundData::MoRuong, 1.0, kBlowPeak, ChestOpens});
  effects.push_back({SoundData::TraiHooray, 1.2, kLoudPeak, Hooray});
  effects.push_back({SoundData::NhacLen, 0.15, kSoftPeak, PopUp});
  effects.push_back({SoundData::TiepDat, 0.2, kSoftPeak, Land});
  effects.push_back({SoundData::TienHoa, 1.0, kSustainedPeak, PowerUp});
  effects.push_back({SoundData::NhatDo, 0.45, kBlowPeak, Chime});
  effects.push_back({SoundData::NguoiChanThuong, 0.26, kSustainedPeak, Hurt});
  effects.push_back({SoundData::BayGau, 0.65, kBlowPeak, BearSwipe});
  effects.push_back({SoundData::BamNut, 0.1, kSoftPeak, Click});
  effects.push_back({SoundData::BanCung, 0.4, kBlowPeak, BowShot});
  effects.push_back({SoundData::DaggerDam, 0.32, kBlowPeak, Stab});
  effects.push_back({SoundData::DaoMo, 0.3, kBlowPeak, Dig});
  effects.push_back({SoundData::MommyDie, 0.85, kBlowPeak, Wail});
  effects.push_back({SoundData::NhanKiem, 0.6, kBlowPeak, Shing});
  effects.push_back({SoundData::NhanTien, 0.5, kSustainedPeak, Coin});
  std::sort(effects.begin(), effects.end(), [](const Effect& a, const Effect& b) { return a.sound < b.sound; });
  return effects;
}

// ---- the panels' jingles ----

struct BellNote {
  float frequency;  // Hz
  float start;      // seconds
  float length;     // seconds
};

// Soft bell-like notes: a sine with a touch of octave, a quick attack and a falling tail.
std::shared_ptr<Engine::AudioClip> Jingle(const std::string& name, std::vector<BellNote> notes) {
  float end = 0;
  for (const BellNote& n : notes) end = std::max(end, n.start + n.length);
  return std::make_shared<Engine::AudioClip>(name, end, 1, [notes](int frames, int channels, int rate) {
    constexpr auto kTwoPiF = static_cast<float>(kTwoPi);
    std::vector<int16_t> samples(static_cast<size_t>(frames) * channels, 0);
    for (int i = 0; i < frames; ++i) {
      const float t = static_cast<float>(i) / rate;
      float v = 0;
      for (const BellNote& n : notes) {
        const float local = t - n.start;
        if (local < 0 || local > n.length) continue;
        const float envelope = std::min(1.0f, local / 0.01f) * std::exp(-4.0f * local / n.length);
        v += envelope * (std::sin(kTwoPiF * n.frequency * local) + 0.3f * std::sin(2 * kTwoPiF * n.frequency * local));
      }
      const float level = std::clamp(v * static_cast<float>(kJingleGain), -1.0f, 1.0f);
      const auto sample = static_cast<int16_t>(std::lround(level * 32767));
      for (int c = 0; c < channels; ++c) samples[static_cast<size_t>(i) * channels + c] = sample;
    }
    return samples;
  });
}

// ---- music ----

struct Instrument {
  Wave wave;
  double duty;
  double gain;
  double attack;
  double decay;
  double release;
  double lowpass;
  double vibratoDepth;
};

// A note name such as "c5" or "f#3" as a frequency; none for anything else.
std::optional<double> NoteFrequency(const std::string& name) {
  static const std::map<char, int> kSemitone = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5}, {'g', 7}, {'a', 9}, {'b', 11}};
  auto letter = name.empty() ? kSemitone.end() : kSemitone.find(name[0]);
  if (letter == kSemitone.end()) return std::nullopt;
  size_t i = 1;
  int semitone = letter->second;
  if (i < name.size() && name[i] == '#') {
    ++semitone;
    ++i;
  }
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
  int midi = 12 * (name[i] - '0' + 1) + semitone;
  return 440 * std::exp2((midi - 69) / 12.0);
}

// Plays a score of one token per step: a note, "-" to hold the one before, "." for a rest.
// Every note fades out inside its own steps, so a score of whole bars loops without a seam.
void PlayScore(Mix& m, const std::string& score, double step, const Instrument& ins) {
  constexpr double kGap = 0.012;
  std::istringstream tokens(score);
  std::string token;
  int position = 0, start = 0, held = 0;
  double frequency = 0;
  auto flush = [&] {
    if (held > 0)
      m.Add(Tone{.at = start * step,
                 .length = held * step - kGap,
                 .from = frequency,
                 .to = frequency,
                 .wave = ins.wave,
                 .duty = ins.duty,
                 .gain = ins.gain,
                 .attack = ins.attack,
                 .decay = ins.decay,
                 .release = ins.release,
                 .vibratoHz = 5.5,
                 .vibratoDepth = ins.vibratoDepth,
                 .lowpass = ins.lowpass});
    held = 0;
  };
  for (; tokens >> token; ++position) {
    if (token == "-") {
      if (held > 0) ++held;
      continue;
    }
    flush();
    if (token == ".") continue;
    std::optional<double> f = NoteFrequency(token);
    if (!f) {
      Engine::Log::Error("Music score: '" + token + "' at step " + std::to_string(position) + " is not a note");
      continue;
    }
    frequency = *f;
    start = position;
    held = 1;
  }
  flush();
}

// One bar per chord name, from a table of bars.
std::string BarsOf(const std::vector<std::string>& chords, const std::map<std::string, std::string>& bars) {
  std::string score;
  for (const std::string& chord : chords) score += bars.at(chord) + " ";
  return score;
}

constexpr int kStepsPerBar = 8;  // eighth notes
constexpr int kBars = 16;

// Home: a calm lullaby in C over a soft arpeggio and a slow bass, 96 beats a minute.
constexpr double kHomeStep = 60.0 / 96 / 2;
const std::vector<std::string> kHomeChords = {"C", "Am", "F",  "G",  "C", "Am", "Dm", "G",
                                              "F", "G",  "Em", "Am", "F", "G",  "C",  "C"};
constexpr const char* kHomeMelody =
    "e5 - - d5 c5 - d5 -   e5 - - - a4 - - -   f5 - - e5 d5 - c5 -   d5 - - - - - . . "
    "e5 - - d5 c5 - g5 -   a5 - - g5 e5 - - -  f5 - e5 - d5 - a4 -   b4 - - - d5 - . . "
    "c5 - f5 - a5 - g5 -   f5 - e5 - d5 - - -  e5 - g5 - b5 - a5 -   g5 - e5 - - - . . "
    "a5 - - g5 f5 - e5 -   d5 - - e5 f5 - d5 - c5 - - - e5 - g5 -    c5 - - - - - . . ";

void HomeTrack(Mix& m) {
  static const std::map<std::string, std::string> kBass = {{"C", "c3 - - - g2 - - -"},  {"Am", "a2 - - - e2 - - -"},
                                                           {"F", "f2 - - - c3 - - -"},  {"G", "g2 - - - d3 - - -"},
                                                           {"Dm", "d3 - - - a2 - - -"}, {"Em", "e2 - - - b2 - - -"}};
  static const std::map<std::string, std::string> kArpeggio = {
      {"C", "c4 e4 g4 e4 c5 g4 e4 g4"}, {"Am", "a3 c4 e4 c4 a4 e4 c4 e4"}, {"F", "f3 a3 c4 a3 f4 c4 a3 c4"},
      {"G", "g3 b3 d4 b3 g4 d4 b3 d4"}, {"Dm", "d4 f4 a4 f4 d5 a4 f4 a4"}, {"Em", "e4 g4 b4 g4 e5 b4 g4 b4"}};
  PlayScore(m, kHomeMelody, kHomeStep, {Wave::Square, 0.5, 0.28, 0.012, 0.6, 0.05, 2400, 0.08});
  PlayScore(m, BarsOf(kHomeChords, kArpeggio), kHomeStep, {Wave::Triangle, 0.5, 0.16, 0.006, 0.15, 0.03, 0, 0});
  PlayScore(m, BarsOf(kHomeChords, kBass), kHomeStep, {Wave::Triangle, 0.5, 0.42, 0.01, 0.8, 0.06, 0, 0});
}

// Play: an upbeat run in A minor over a bouncing bass and a chip drum kit, 150 beats a minute.
constexpr double kPlayStep = 60.0 / 150 / 2;
const std::vector<std::string> kPlayChords = {"Am", "F", "C",  "G",  "Am", "F", "G", "E",
                                              "F",  "G", "Em", "Am", "F",  "G", "E", "E"};
constexpr const char* kPlayMelody =
    "a4 . c5 e5 a5 - g5 e5   f5 - e5 c5 a4 - c5 -    g5 . e5 g5 c6 - b5 g5   d5 - g5 - b4 - d5 - "
    "a4 . c5 e5 a5 - b5 c6   a5 - f5 - c5 - f5 -     g5 - d5 - b4 - d5 g5    g#5 - - - e5 - . . "
    "c5 c5 f5 c5 a5 - g5 f5  d5 d5 g5 d5 b5 - a5 g5  e5 e5 g5 b5 e6 - d6 b5  c6 - a5 - e5 - . . "
    "a5 - c6 - a5 f5 c5 f5   b5 - d6 - b5 g5 d5 g5   g#5 - b5 - e6 - d6 b5   g#5 - - - e5 - . . ";

void Kick(Mix& m, double at) {
  m.Add(Tone{.at = at, .length = 0.14, .from = 150, .to = 45, .gain = 0.9, .attack = 0.001, .decay = 0.045});
}
void Snare(Mix& m, double at, uint32_t seed) {
  m.Add(Noise{.at = at,
              .length = 0.13,
              .gain = 0.55,
              .decay = 0.04,
              .lowFrom = 6000,
              .lowTo = 3000,
              .highpass = 800,
              .seed = seed});
  m.Add(Tone{.at = at, .length = 0.06, .from = 200, .to = 170, .wave = Wave::Triangle, .gain = 0.3, .decay = 0.02});
}
void HiHat(Mix& m, double at, uint32_t seed) {
  m.Add(Noise{.at = at,
              .length = 0.04,
              .gain = 0.3,
              .attack = 0.001,
              .decay = 0.01,
              .lowFrom = 12000,
              .lowTo = 12000,
              .highpass = 7000,
              .seed = seed});
}

void PlayTrack(Mix& m) {
  std::map<std::string, std::string> bounce;
  for (const auto& [chord, root] : std::map<std::string, std::string>{
           {"Am", "a2"}, {"F", "f2"}, {"C", "c3"}, {"G", "g2"}, {"E", "e2"}, {"Em", "e2"}}) {
    std::string up = root.substr(0, root.size() - 1) + static_cast<char>(root.back() + 1);
    std::string bar;
    for (int i = 0; i < kStepsPerBar / 2; ++i) bar += root + " " + up + " ";
    bounce[chord] = bar;
  }
  PlayScore(m, kPlayMelody, kPlayStep, {Wave::Square, 0.25, 0.3, 0.005, 0.35, 0.03, 5000, 0.06});
  PlayScore(m, BarsOf(kPlayChords, bounce), kPlayStep, {Wave::Triangle, 0.5, 0.5, 0.003, 0.2, 0.02, 0, 0});
  for (int bar = 0; bar < kBars; ++bar) {
    double at = bar * kStepsPerBar * kPlayStep;
    bool fill = bar == kBars - 1;
    for (int s = 0; s < kStepsPerBar; ++s) {
      double t = at + s * kPlayStep;
      auto seed = static_cast<uint32_t>(bar * kStepsPerBar + s + 1000);
      if (s == 0 || s == 4) Kick(m, t);
      if (s == 2 || s == 6 || (fill && s >= 5)) Snare(m, t, seed);
      if (s % 2 == 1) HiHat(m, t, seed);
    }
  }
}

}  // namespace

std::vector<Feedback::SoundManager::SoundSource> SoundSources() {
  std::vector<Feedback::SoundManager::SoundSource> sources;
  for (Effect& e : Effects())
    sources.push_back({e.sound, MakeClip(Feedback::SoundDataName(e.sound), e.length, e.peak, std::move(e.recipe))});
  return sources;
}

// A track streams: an output that is heard renders it once into a file of its own and plays
// it from there, so its samples are never kept in memory and a silent run never makes them.
std::shared_ptr<Engine::AudioClip> MakeTrack(const std::string& name, double length, Recipe recipe) {
  auto generator = [recipe = std::move(recipe)](int frames, int channels, int) {
    Mix mix(frames);
    recipe(mix);
    return mix.ToPcm(kMusicPeak, channels);
  };
  return std::make_shared<Engine::AudioClip>(name, static_cast<float>(length), 1, std::move(generator),
                                             Engine::AudioClipLoadType::Streaming);
}

std::shared_ptr<Engine::AudioClip> HomeMusic() {
  return MakeTrack("Home", kBars * kStepsPerBar * kHomeStep, HomeTrack);
}

std::shared_ptr<Engine::AudioClip> GamePlayMusic() {
  return MakeTrack("GamePlay", kBars * kStepsPerBar * kPlayStep, PlayTrack);
}

std::shared_ptr<Engine::AudioClip> WinJingle() {
  return Jingle("WinJingle", {{523.25f, 0.0f, 0.3f},
                              {659.25f, 0.12f, 0.3f},
                              {783.99f, 0.24f, 0.3f},
                              {1046.5f, 0.36f, 0.7f},
                              {783.99f, 0.36f, 0.7f},
                              {659.25f, 0.36f, 0.7f}});
}

std::shared_ptr<Engine::AudioClip> LoseJingle() {
  return Jingle("LoseJingle",
                {{392.0f, 0.0f, 0.35f}, {349.23f, 0.22f, 0.35f}, {329.63f, 0.44f, 0.35f}, {261.63f, 0.66f, 0.8f}});
}

std::vector<std::shared_ptr<Engine::AudioClip>> EverySound() {
  std::vector<std::shared_ptr<Engine::AudioClip>> sounds;
  for (auto& source : SoundSources()) sounds.push_back(std::move(source.audioClip));
  for (auto make : {HomeMusic, GamePlayMusic, WinJingle, LoseJingle, DiggingSound}) sounds.push_back(make());
  return sounds;
}

Engine::PrefabOf<Feedback::SoundPool> SoundItemTemplate() {
  return {std::make_shared<const Engine::Prefab>("SoundItem", [](Engine::Object& root) {
    root.AddComponent<Engine::AudioSource>();
    root.AddComponent<Feedback::SoundPool>();
  })};
}

void FillSoundManager(Feedback::SoundManager& manager) {
  manager.soundItem = SoundItemTemplate();
  manager.amount = 8;
  manager.shouldExpand = true;
  manager.soundSources = SoundSources();
  manager.homeClip = HomeMusic();
  manager.gamePlayClip = GamePlayMusic();
  if (!manager.music) {
    Engine::Object* player = manager.world().CreateObject("Music", &manager.gameObject());
    auto* source = player->AddComponent<Engine::AudioSource>();
    source->loop = true;
    manager.music = source;
  }
}

}  // namespace Content
