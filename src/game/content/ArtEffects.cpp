/*
 * Holds the particle looks of the game as preset functions that fill a ParticleSettings, and
 * AddEffect, which puts one on a new child object. Presets come in two main kinds: single bursts
 * built on Burst, and endless loops that set playOnEnable. Each preset resets the whole struct
 * before setting its values, so nothing carries over from earlier use, and any change of one's own
 * has to follow the preset.
 */
#include "game/content/ArtEffects.h"

#include "game/content/ArtKit.h"

namespace content {
using art::Hex;
using engine::Color;
using engine::ParticleSettings;

namespace {
// Same colour with zero alpha; as an end colour it lets particles fade out instead of vanishing at
// full strength.
Color Fade(Color c) { return {c.r, c.g, c.b, 0}; }

// Sets up a single puff: the rate is 0, so all particles come from the burst count. It clears s
// first, so presets must call it before their own gravity, spread and colours, or those would be
// lost.
void Burst(ParticleSettings& s, int count, float speed, float lifetime, float size) {
  s = {};
  s.loop = false;
  s.duration = 0.1f;
  s.rate = 0;
  s.burst = count;
  s.speed = speed;
  s.lifetime = lifetime;
  s.size = size;
  s.spread = 1;
}
}  // namespace

void SparkEffect(ParticleSettings& s) {
  s = {};
  s.loop = true;
  s.rate = 14;
  s.lifetime = 0.9f;
  s.speed = 1.6f;
  s.spread = 0.8f;
  s.size = 0.22f;
  s.startColor = Hex(0xfff3b0);
  s.endColor = Fade(Hex(0xffc93c));
  s.playOnEnable = true;
}

// At 40 particles a second with a life of one second, about 40 are alive at a time.
void MergingEffect(ParticleSettings& s) {
  s = {};
  s.loop = true;
  s.rate = 40;
  s.lifetime = 1.0f;
  s.speed = 2.2f;
  s.spread = 0.6f;
  s.size = 0.3f;
  s.startColor = Hex(0x9bf6ff, 0.9f);
  s.endColor = Fade(Hex(0xbdb2ff));
  s.playOnEnable = true;
}

void SpawnHeroEffect(ParticleSettings& s) {
  Burst(s, 48, 4.5f, 0.9f, 0.45f);
  s.gravity = 2;
  s.startColor = Hex(0xffffff);
  s.endColor = Fade(Hex(0xffd166));
}

void PlaceEffect(ParticleSettings& s) {
  Burst(s, 14, 2.0f, 0.5f, 0.3f);
  s.spread = 0.9f;
  s.startColor = Hex(0xcaf0f8, 0.9f);
  s.endColor = Fade(Hex(0x90e0ef));
}

void HitPuffEffect(ParticleSettings& s) {
  Burst(s, 10, 2.5f, 0.35f, 0.35f);
  s.startColor = Hex(0xffffff);
  s.endColor = Fade(Hex(0xffe066));
}

void MuzzleEffect(ParticleSettings& s) {
  Burst(s, 6, 1.5f, 0.2f, 0.3f);
  s.spread = 0.5f;
  s.startColor = Hex(0xfff3b0);
  s.endColor = Fade(Hex(0xff9f1c));
}

void ImpactEffect(ParticleSettings& s) {
  Burst(s, 12, 3.0f, 0.4f, 0.32f);
  s.gravity = 4;
  s.startColor = Hex(0xffd166);
  s.endColor = Fade(Hex(0xef476f));
}

// Strong gravity and a spread below Burst's default of 1 set this apart from the plain impact.
void LavaImpactEffect(ParticleSettings& s) {
  Burst(s, 16, 3.5f, 0.6f, 0.4f);
  s.gravity = 8;
  s.spread = 0.7f;
  s.startColor = Hex(0xffbe0b);
  s.endColor = Fade(Hex(0xd00000));
}

void CoinBurstEffect(ParticleSettings& s) {
  Burst(s, 16, 4.0f, 0.9f, 0.3f);
  s.gravity = 9;
  s.spread = 0.55f;
  s.startColor = Hex(0xffd60a);
  s.endColor = Fade(Hex(0xffa200));
}

void ConfettiEffect(ParticleSettings& s) {
  Burst(s, 60, 5.5f, 1.6f, 0.28f);
  s.gravity = 5;
  s.spread = 0.65f;
  s.startColor = Hex(0xff5d8f);
  s.endColor = Fade(Hex(0x4cc9f0));
}

// Neither burst nor loop: a stream of 0.8 seconds that gives about 32 particles. The last ones
// live 0.9 seconds longer, so the effect needs about 1.7 seconds to clear.
void HealEffect(ParticleSettings& s) {
  s = {};
  s.loop = false;
  s.duration = 0.8f;
  s.rate = 40;
  s.lifetime = 0.9f;
  s.speed = 1.6f;
  s.spread = 0.45f;
  s.size = 0.4f;
  s.startColor = Hex(0x80ffdb);
  s.endColor = Fade(Hex(0x4cd964));
}

void IceBreakEffect(ParticleSettings& s) {
  Burst(s, 18, 3.0f, 0.6f, 0.3f);
  s.gravity = 6;
  s.startColor = Hex(0xe0fbfc);
  s.endColor = Fade(Hex(0x8ecae6));
}

void InkSplashEffect(ParticleSettings& s) {
  Burst(s, 40, 5.0f, 1.0f, 0.55f);
  s.spread = 0.6f;
  s.gravity = 5;
  s.startColor = Hex(0xc77dff);
  s.endColor = Fade(Hex(0x3c096c));
}

// Five a second with a life of three seconds keeps about 15 bubbles in view, and the small spread
// holds them in a narrow column.
void BubbleEffect(ParticleSettings& s) {
  s = {};
  s.loop = true;
  s.rate = 5;
  s.lifetime = 3.0f;
  s.speed = 1.1f;
  s.spread = 0.15f;
  s.size = 0.22f;
  s.startColor = Hex(0xe0fbfc, 0.75f);
  s.endColor = Fade(Hex(0xe0fbfc));
  s.playOnEnable = true;
}

// Particles barely move by themselves (0.3), so they stay roughly where they were released and
// mark the path of a moving parent.
void SmokeTrailEffect(ParticleSettings& s) {
  s = {};
  s.loop = true;
  s.rate = 30;
  s.lifetime = 0.6f;
  s.speed = 0.3f;
  s.spread = 1;
  s.size = 0.18f;
  s.startColor = Hex(0xdee2e6, 0.8f);
  s.endColor = Fade(Hex(0xadb5bd));
  s.playOnEnable = true;
}

void EmberTrailEffect(ParticleSettings& s) {
  s = {};
  s.loop = true;
  s.rate = 25;
  s.lifetime = 0.5f;
  s.speed = 0.5f;
  s.spread = 1;
  s.size = 0.22f;
  s.startColor = Hex(0xffbe0b, 0.9f);
  s.endColor = Fade(Hex(0xd00000));
  s.playOnEnable = true;
}

engine::ParticleEffect* AddEffect(engine::GameObject& parent, const std::string& name, ParticlePreset preset,
                                  engine::Vec3 localPosition) {
  engine::GameObject* g = art::AddNode(parent, name, localPosition);
  auto* fx = g->AddComponent<engine::ParticleEffect>();
  // The preset writes straight into the component's settings and replaces them all, so adjust them
  // only after AddEffect has returned.
  preset(fx->settings);
  // The component was enabled before it had its settings: start a looping effect now.
  if (fx->settings.playOnEnable && fx->IsLive()) fx->Play();
  return fx;
}

}  // namespace content
