/*
 * Synthesises the game's sounds as buffers of float samples. Each recipe creates a silent Track of
 * fixed length, mixes notes, bells, thuds and noise into it by addition, scales the result to a
 * chosen peak and moves the buffer out. RegisterSoundRecipes only stores the recipe functions
 * under their names, so the work happens when a recipe is called. The noise depends on nothing but
 * its index and the recipes share no changing state, so a recipe gives the same samples on each
 * call.
 */
#include "game/content/SoundRecipes.h"

#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace content {
namespace {
using engine::AudioClips;
constexpr float kRate = static_cast<float>(AudioClips::SampleRate);
constexpr float kTau = 6.28318530718f;

// A buffer that recipes write notes into.
class Track {
 public:
  // The length is cut down to whole samples and the buffer starts silent, which the adding in Add
  // relies on.
  explicit Track(float seconds) : s_(static_cast<size_t>(seconds * kRate), 0.0f) {}
  std::vector<float>& samples() { return s_; }
  size_t size() const { return s_.size(); }
  void Add(size_t i, float v) {
    // Samples past the end are dropped, so a note may outlast its track without harm to memory; it
    // is simply cut off there.
    if (i < s_.size()) s_[i] += v;
  }
  // Scales the whole track so its loudest sample is `peak`.
  void Normalise(float peak) {
    // Because the loudest sample decides the scale, the gains inside a recipe only set the balance
    // between its notes. The final level comes from `peak` alone.
    float m = 0;
    for (float v : s_) m = std::max(m, std::fabs(v));
    // A silent track is left as it is, which avoids a division by zero.
    if (m > 1e-6f)
      for (float& v : s_) v *= peak / m;
  }
  // Moves the buffer out, so it has to be the last use of the track.
  std::vector<float> Take() { return std::move(s_); }

 private:
  std::vector<float> s_;
};

// Deterministic noise: a hash of the sample index, so synthesis never draws from the game's generator.
float Noise(uint32_t i) {
  i ^= i >> 16;
  i *= 0x7feb352du;
  i ^= i >> 15;
  i *= 0x846ca68bu;
  i ^= i >> 16;
  // Keeps the low 24 bits, 0 to 16777215, and maps them onto -1 to 1 with both ends included.
  // Index 0 hashes to 0 and so gives -1.
  return static_cast<float>(i & 0xffffff) / 8388607.5f - 1.0f;
}

// Square and saw peak at 0.6 and 0.7 in Osc, sine and triangle at 1, so equal gains do not give
// equal peaks.
enum class Wave { Sine, Triangle, Square, Saw };

// The phase counts cycles, not radians, and only its fraction matters. The triangle starts at its
// top: p = 0 gives 1, p = 0.25 gives 0 and p = 0.5 gives -1. The jump from silence to that value
// is hidden by the attack ramp in Play.
float Osc(Wave w, float phase) {
  float p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(kTau * p);
    case Wave::Triangle: return 4.0f * std::fabs(p - 0.5f) - 1.0f;
    case Wave::Square: return p < 0.5f ? 0.6f : -0.6f;
    case Wave::Saw: return (2.0f * p - 1.0f) * 0.7f;
  }
  return 0;
}

// The recipes fill this by position, so the order of the fields is part of its use. Swapping two
// float fields would still compile and would change the sounds.
struct Note {
  float start = 0;       // seconds
  float length = 0.2f;   // seconds
  float freq = 440;      // at the start
  float freqEnd = -1;    // glide target (exponential); -1: none
  float gain = 0.5f;
  Wave wave = Wave::Sine;
  float attack = 0.005f;
  float decay = 8.0f;    // exponential decay rate per second after the attack
  float vibrato = 0;     // depth in semitones
};

// Writes one note: attack, exponential decay, and a short fade at the end so nothing clicks.
void Play(Track& t, const Note& n) {
  // The start must not be negative, since it is converted to an unsigned index.
  size_t first = static_cast<size_t>(n.start * kRate);
  size_t count = static_cast<size_t>(n.length * kRate);
  // The phase is summed sample by sample because the frequency can change during the note.
  // Computing it as frequency times time would make the wave jump during glides and vibrato. It is
  // a double so that rounding errors do not build up over many samples.
  double phase = 0;
  for (size_t k = 0; k < count; ++k) {
    float time = static_cast<float>(k) / kRate;
    float u = static_cast<float>(k) / static_cast<float>(count);
    // The glide moves by equal ratios, which the ear hears as a steady slide. From 420 to 880 the
    // halfway point is about 608, not 650.
    float f = n.freqEnd > 0 ? n.freq * std::pow(n.freqEnd / n.freq, u) : n.freq;
    // The pitch swings 5.5 times a second. A depth of 0.15 semitones changes the frequency by a
    // little under 1 percent each way.
    if (n.vibrato > 0) f *= std::pow(2.0f, n.vibrato * std::sin(kTau * 5.5f * time) / 12.0f);
    phase += f / kRate;
    // The attack rises linearly from 0 to 1 and the decay starts from there. An attack of 0 skips
    // the first branch, so nothing is divided by zero.
    float env = time < n.attack ? time / n.attack : std::exp(-n.decay * (time - n.attack));
    // Full level until the last 4 milliseconds, then down towards 0. k stays below count, so the
    // unsigned subtraction cannot wrap.
    float tail = std::min(1.0f, static_cast<float>(count - k) / (0.004f * kRate));
    t.Add(first + k, Osc(n.wave, static_cast<float>(phase)) * env * tail * n.gain);
  }
}

// A burst of noise, low-passed by a one-pole filter (`tone` 0..1: dark to bright).
void NoiseBurst(Track& t, float start, float length, float gain, float decay, float tone, uint32_t seed) {
  // There is no attack ramp here, unlike in Play: the burst is at its strongest envelope from the
  // first sample, which gives clicks and hits their edge.
  size_t first = static_cast<size_t>(start * kRate);
  size_t count = static_cast<size_t>(length * kRate);
  float y = 0;
  for (size_t k = 0; k < count; ++k) {
    float time = static_cast<float>(k) / kRate;
    // Each step moves y by the fraction `tone` towards the new noise value. 1 passes the noise
    // unchanged, while 0.04 follows it slowly and leaves a dull rumble. Seeds that lie n apart
    // read the same noise shifted by n samples.
    y += (Noise(seed + static_cast<uint32_t>(k)) - y) * tone;
    float tail = std::min(1.0f, static_cast<float>(count - k) / (0.004f * kRate));
    t.Add(first + k, y * std::exp(-decay * time) * tail * gain);
  }
}

// A bell: a few inharmonic partials that die away at different rates.
void Bell(Track& t, float start, float freq, float length, float gain) {
  // The top partial is 5.4 times the base frequency, so the base must stay below half the sample
  // rate divided by 5.4, or that partial folds back as a false tone. The decay rates are 4, 7, 10
  // and 13 per second, so the high partials fade first and the base note is left ringing.
  const float ratios[4] = {1.0f, 2.0f, 2.76f, 5.4f};
  const float gains[4] = {1.0f, 0.5f, 0.3f, 0.15f};
  for (int i = 0; i < 4; ++i)
    Play(t, {start, length, freq * ratios[i], -1, gain * gains[i], Wave::Sine, 0.002f, 4.0f + 3.0f * static_cast<float>(i)});
}

// A thud: a falling low sine with a puff of noise.
void Thud(Track& t, float start, float freq, float gain, float length) {
  // The pitch falls to 45 percent over the length. The noise lasts half as long and takes its seed
  // from the frequency, so thuds of different pitch get different noise.
  Play(t, {start, length, freq, freq * 0.45f, gain, Wave::Sine, 0.002f, 12.0f});
  NoiseBurst(t, start, length * 0.5f, gain * 0.5f, 30.0f, 0.25f, static_cast<uint32_t>(freq * 97));
}

// Twelve steps double the frequency, and negative steps go down. For example 523.25 with 7 steps
// gives about 784.
float Semitone(float base, int steps) { return base * std::pow(2.0f, static_cast<float>(steps) / 12.0f); }

using Recipe = std::function<std::vector<float>()>;

std::vector<float> ButtonClick() {
  Track t(0.08f);
  NoiseBurst(t, 0, 0.01f, 0.6f, 300, 0.7f, 11);
  Play(t, {0, 0.06f, 1400, 900, 0.6f, Wave::Sine, 0.001f, 60});
  t.Normalise(0.7f);
  return t.Take();
}

std::vector<float> OpenPopup() {
  Track t(0.3f);
  Play(t, {0, 0.25f, 420, 880, 0.5f, Wave::Sine, 0.01f, 9});
  Play(t, {0.03f, 0.22f, 840, 1760, 0.15f, Wave::Triangle, 0.01f, 12});
  t.Normalise(0.6f);
  return t.Take();
}

// Bubbles rising through water: short upward chirps at scattered times over a low wash.
std::vector<float> MergeWater() {
  Track t(1.2f);
  NoiseBurst(t, 0, 1.2f, 0.12f, 2.0f, 0.04f, 5);
  for (int i = 0; i < 14; ++i) {
    // Starts lie 0.075 seconds apart, shifted by up to 0.03 either way. The last can start at
    // 1.055 and ends by 1.125, inside the 1.2 second track.
    float start = 0.05f + 0.075f * static_cast<float>(i) + 0.03f * Noise(100 + static_cast<uint32_t>(i));
    // Gives 260 to 480. The noise indices from 200 are separate from those used for the timing, so
    // pitch and start are not linked.
    float f = 260 + 220 * (0.5f + 0.5f * Noise(200 + static_cast<uint32_t>(i)));
    Play(t, {std::max(start, 0.0f), 0.07f, f, f * 2.6f, 0.45f, Wave::Sine, 0.002f, 40});
  }
  t.Normalise(0.75f);
  return t.Take();
}

std::vector<float> MergeSuccess() {
  Track t(1.2f);
  const int steps[4] = {0, 4, 7, 12};
  // A major chord played upwards. The last bell starts at 0.27 and rings for 0.9, which just fits
  // the 1.2 seconds.
  for (int i = 0; i < 4; ++i) Bell(t, 0.09f * static_cast<float>(i), Semitone(523.25f, steps[i]), 0.9f, 0.35f);
  t.Normalise(0.8f);
  return t.Take();
}

std::vector<float> UpgradeHero() {
  Track t(1.5f);
  const int steps[6] = {0, 4, 7, 12, 16, 19};
  for (int i = 0; i < 6; ++i) {
    float start = 0.07f * static_cast<float>(i);
    Play(t, {start, 0.5f, Semitone(392.0f, steps[i]), -1, 0.3f, Wave::Triangle, 0.005f, 5});
  }
  Bell(t, 0.45f, Semitone(392.0f, 24), 1.0f, 0.35f);
  // A quiet saw rises one octave under the whole run and ties the separate notes together.
  Play(t, {0, 1.4f, 196, 392, 0.18f, Wave::Saw, 0.2f, 2.5f});
  t.Normalise(0.8f);
  return t.Take();
}

std::vector<float> BattleStart() {
  Track t(1.1f);
  Thud(t, 0, 110, 0.8f, 0.35f);
  const float chord[3] = {196.0f, 246.94f, 293.66f};
  for (float f : chord) {
    Play(t, {0.05f, 0.3f, f, -1, 0.25f, Wave::Saw, 0.02f, 3, 0.1f});
    // The second chord is the first one raised by a fourth, a ratio of 4 to 3. It starts at 0.38,
    // just after the first has ended at 0.35.
    Play(t, {0.38f, 0.7f, f * 4.0f / 3.0f, -1, 0.3f, Wave::Saw, 0.02f, 2.5f, 0.15f});
  }
  t.Normalise(0.8f);
  return t.Take();
}

// A short brass fanfare: three quick notes and a long one.
std::vector<float> MusicWin() {
  Track t(2.2f);
  struct N {
    float at, len;
    int step;
  };
  // The last three entries share one start time and form the closing chord.
  const N notes[] = {{0, 0.14f, 0}, {0.16f, 0.14f, 5}, {0.32f, 0.14f, 9}, {0.48f, 1.3f, 12}, {0.48f, 1.3f, 7}, {0.48f, 1.3f, 4}};
  for (const N& n : notes) {
    float f = Semitone(392.0f, n.step);
    // A length above 1 marks the held notes, which decay more slowly and get vibrato.
    Play(t, {n.at, n.len, f, -1, 0.3f, Wave::Square, 0.01f, n.len > 1 ? 1.2f : 3.0f, n.len > 1 ? 0.15f : 0.0f});
    Play(t, {n.at, n.len, f * 2, -1, 0.08f, Wave::Saw, 0.01f, 2.0f});
  }
  Bell(t, 0.48f, Semitone(392.0f, 24), 1.5f, 0.25f);
  Thud(t, 0.48f, 90, 0.6f, 0.4f);
  t.Normalise(0.85f);
  return t.Take();
}

// Falling, slow and soft.
std::vector<float> MusicLose() {
  Track t(2.4f);
  const int steps[4] = {7, 6, 5, 4};
  for (int i = 0; i < 4; ++i) {
    float start = 0.42f * static_cast<float>(i);
    float len = i == 3 ? 1.0f : 0.45f;
    // Three steps fall by a semitone each and overlap by 0.03 seconds. The fourth note is longer
    // and slides down one more semitone, with vibrato.
    Play(t, {start, len, Semitone(261.63f, steps[i]), i == 3 ? Semitone(261.63f, 3) : -1.0f, 0.4f, Wave::Triangle, 0.02f, 1.5f,
             i == 3 ? 0.25f : 0.0f});
  }
  Play(t, {0, 2.3f, 65.41f, -1, 0.25f, Wave::Sine, 0.1f, 0.8f});
  t.Normalise(0.75f);
  return t.Take();
}

std::vector<float> SlotPlace() {
  Track t(0.35f);
  Thud(t, 0, 150, 0.9f, 0.3f);
  NoiseBurst(t, 0, 0.02f, 0.4f, 150, 0.6f, 31);
  t.Normalise(0.8f);
  return t.Take();
}

std::vector<float> UnlockSlot() {
  Track t(0.9f);
  NoiseBurst(t, 0, 0.03f, 0.6f, 120, 0.9f, 41);
  Play(t, {0.0f, 0.05f, 2200, 1600, 0.4f, Wave::Square, 0.001f, 60});
  Bell(t, 0.08f, 659.25f, 0.7f, 0.35f);
  Bell(t, 0.18f, 987.77f, 0.7f, 0.35f);
  t.Normalise(0.75f);
  return t.Take();
}

// A coin: two bright bell notes a fourth apart.
std::vector<float> CoinSpawn() {
  Track t(0.45f);
  Bell(t, 0, 987.77f, 0.12f, 0.4f);
  Bell(t, 0.07f, 1318.5f, 0.38f, 0.45f);
  t.Normalise(0.7f);
  return t.Take();
}

std::vector<float> ItemPop() {
  Track t(0.4f);
  Play(t, {0, 0.1f, 220, 900, 0.6f, Wave::Sine, 0.002f, 20});
  Bell(t, 0.06f, 1046.5f, 0.3f, 0.25f);
  t.Normalise(0.75f);
  return t.Take();
}

std::vector<float> SkillPlace() {
  Track t(0.5f);
  // Whoosh: noise that swells and brightens, then a soft landing.
  size_t n = static_cast<size_t>(0.25f * kRate);
  float y = 0;
  for (size_t k = 0; k < n; ++k) {
    float u = static_cast<float>(k) / static_cast<float>(n);
    // The filter opens from 0.03 to 0.28 as u goes from 0 to 1, which brightens the noise.
    y += (Noise(51 + static_cast<uint32_t>(k)) - y) * (0.03f + 0.25f * u);
    // Half a sine period: silent at both ends and loudest in the middle. The thud at 0.22 begins
    // just before the noise ends at 0.25.
    t.Add(k, y * std::sin(kTau * 0.5f * u) * 0.8f);
  }
  Thud(t, 0.22f, 200, 0.6f, 0.25f);
  t.Normalise(0.7f);
  return t.Take();
}

std::vector<float> Pop() {
  Track t(0.07f);
  Play(t, {0, 0.06f, 500, 1500, 0.7f, Wave::Sine, 0.001f, 45});
  t.Normalise(0.6f);
  return t.Take();
}

// `pitch` scales the thud only, and `seed` picks the noise, so the registered variants differ in
// both.
std::vector<float> MeleeAttack(float pitch, uint32_t seed) {
  Track t(0.25f);
  Thud(t, 0, 95 * pitch, 0.9f, 0.2f);
  NoiseBurst(t, 0, 0.05f, 0.5f, 60, 0.5f, seed);
  t.Normalise(0.75f);
  return t.Take();
}

std::vector<float> MeleeAttackFinish(float pitch, uint32_t seed) {
  Track t(0.5f);
  Thud(t, 0, 80 * pitch, 1.0f, 0.45f);
  NoiseBurst(t, 0, 0.12f, 0.7f, 25, 0.35f, seed);
  Play(t, {0.02f, 0.3f, 160 * pitch, 60 * pitch, 0.4f, Wave::Triangle, 0.002f, 10});
  t.Normalise(0.85f);
  return t.Take();
}

// A calm looping tune: bass, chords and a pentatonic melody on a fixed grid. Every note ends before the
// loop point, so the end joins the start without a click.
std::vector<float> BackgroundTrack(float root, const int (&progression)[8], uint32_t melodySeed) {
  const float bpm = 104;
  const float beat = 60.0f / bpm;
  const int bars = 8;
  // A beat is about 0.577 seconds, so the eight bars last about 18.5. The parameter type demands
  // exactly eight chords, which must match `bars`.
  Track t(beat * 4 * bars);
  const int pentatonic[5] = {0, 2, 4, 7, 9};
  for (int bar = 0; bar < bars; ++bar) {
    int chord = progression[bar];
    float barStart = beat * 4 * static_cast<float>(bar);
    float chordRoot = Semitone(root, chord);
    // Bass on beats 1 and 3.
    for (int b = 0; b < 4; b += 2)
      Play(t, {barStart + beat * static_cast<float>(b), beat * 1.8f, chordRoot / 2, -1, 0.35f, Wave::Triangle, 0.01f, 1.8f});
    // Soft chord pad.
    const int third = (chord == 9 || chord == 2 || chord == 4) ? 3 : 4;
    // Chords on steps 2, 4 and 9 get a minor third (3 semitones) and the others a major one (4),
    // which keeps the chords in the key of `root`.
    const int pad[3] = {0, third, 7};
    for (int p : pad) Play(t, {barStart, beat * 3.9f, Semitone(chordRoot, p), -1, 0.08f, Wave::Sine, 0.25f, 0.5f});
    // Melody: eighth notes, some of them rests.
    for (int e = 0; e < 8; ++e) {
      // One index per eighth note, 0 to 63, on top of the seed. The offsets 1000 and 2000 below
      // give separate draws for pitch and length.
      uint32_t h = melodySeed + static_cast<uint32_t>(bar * 8 + e);
      // The noise is spread over -1 to 1, so about 40 percent of the eighths become rests.
      if (Noise(h) < -0.2f) continue;
      // The factor 7.99 keeps the result within 0 to 7 even when the noise is exactly 1. A noise
      // of 0.5 gives 0.75 * 7.99 = 5.99, so degree 5, which is the first scale note an octave up:
      // step 12.
      int degree = static_cast<int>((Noise(h + 1000) * 0.5f + 0.5f) * 7.99f);
      int step = pentatonic[degree % 5] + (degree >= 5 ? 12 : 0);
      float len = beat * (Noise(h + 2000) > 0.4f ? 0.9f : 0.45f);
      Play(t, {barStart + beat * 0.5f * static_cast<float>(e), len, Semitone(root * 2, step), -1, 0.16f, Wave::Triangle, 0.01f, 4.0f});
    }
    // Light shaker on the off-beats.
    for (int b = 0; b < 4; ++b) NoiseBurst(t, barStart + beat * (static_cast<float>(b) + 0.5f), 0.05f, 0.05f, 60, 0.8f, static_cast<uint32_t>(300 + bar * 4 + b));
  }
  // Nothing may ring past the end; fade the last few milliseconds to be sure.
  std::vector<float>& s = t.samples();
  // The last eighth starts half a beat before the loop point, so a 0.9 beat note there would be
  // cut off by Add. Fading the final 10 milliseconds brings such a cut down to 0.
  size_t fade = static_cast<size_t>(0.01f * kRate);
  for (size_t k = 0; k < fade && k < s.size(); ++k) s[s.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
  t.Normalise(0.5f);
  return t.Take();
}

}  // namespace

// This list and the table in RegisterSoundRecipes are kept by hand and must hold the same strings,
// down to the full stop in "merge_success.".
const std::vector<std::string>& SoundEffectNames() {
  static const std::vector<std::string> names = {
      "button_click", "open_popup",  "merge_water", "merge_success.", "upgrade_hero", "BattleStart",
      "music_win",    "music_lose",  "SlotPlace",   "UnlockSlot",     "CoinSpawn",    "ItemPop",
      "SkillPlace",   "pop",         "meleeAttack0", "meleeAttack1",  "meleeAttackFinish0", "meleeAttackFinish1"};
  return names;
}

const std::vector<std::string>& BackgroundMusicNames() {
  static const std::vector<std::string> names = {"music_background", "music_background2"};
  return names;
}

void RegisterSoundRecipes() {
  const std::pair<const char*, Recipe> recipes[] = {
      {"button_click", ButtonClick},
      {"open_popup", OpenPopup},
      {"merge_water", MergeWater},
      {"merge_success.", MergeSuccess},
      {"upgrade_hero", UpgradeHero},
      {"BattleStart", BattleStart},
      {"music_win", MusicWin},
      {"music_lose", MusicLose},
      {"SlotPlace", SlotPlace},
      {"UnlockSlot", UnlockSlot},
      {"CoinSpawn", CoinSpawn},
      {"ItemPop", ItemPop},
      {"SkillPlace", SkillPlace},
      {"pop", Pop},
      {"meleeAttack0", [] { return MeleeAttack(1.0f, 61); }},
      {"meleeAttack1", [] { return MeleeAttack(1.25f, 71); }},
      {"meleeAttackFinish0", [] { return MeleeAttackFinish(1.0f, 81); }},
      {"meleeAttackFinish1", [] { return MeleeAttackFinish(0.8f, 91); }},
  };
  for (const auto& [name, make] : recipes) AudioClips::RegisterRecipe(name, make);
  // Static because the recipes below run after this function has returned and still read these
  // arrays.
  static const int progressionA[8] = {0, 9, 5, 7, 0, 9, 5, 7};
  static const int progressionB[8] = {0, 5, 9, 7, 5, 0, 2, 7};
  // Positions 0 and 1 of the name list decide which tune gets which name, so reordering that list
  // swaps the tunes.
  AudioClips::RegisterRecipe(BackgroundMusicNames()[0], [] { return BackgroundTrack(261.63f, progressionA, 7000); });
  AudioClips::RegisterRecipe(BackgroundMusicNames()[1], [] { return BackgroundTrack(233.08f, progressionB, 9000); });
}

}  // namespace content
