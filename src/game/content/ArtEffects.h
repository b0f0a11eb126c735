#pragma once
// Particle presets: each fills a ParticleSettings for one kind of effect. Looping ones (bubbles, the merge
// swirl, sparks) play when enabled; the bursts wait for Play().
#include "engine/GameObject.h"
#include "engine/render/ParticleEffect.h"

#include <string>

namespace content {

using ParticlePreset = void (*)(engine::ParticleSettings&);

void SparkEffect(engine::ParticleSettings& s);       // merge machine sparkle after a merge (loops)
void MergingEffect(engine::ParticleSettings& s);     // swirl of bubbles while the machine merges (loops)
void SpawnHeroEffect(engine::ParticleSettings& s);   // the burst when the new hero appears
void PlaceEffect(engine::ParticleSettings& s);       // puff when a model lands on a slot
void HitPuffEffect(engine::ParticleSettings& s);     // a blow landing on a unit
void MuzzleEffect(engine::ParticleSettings& s);      // a shot leaving the barrel
void ImpactEffect(engine::ParticleSettings& s);      // a projectile hitting
void LavaImpactEffect(engine::ParticleSettings& s);  // a lava drop hitting the floor
void CoinBurstEffect(engine::ParticleSettings& s);   // coins popping out of a defeated enemy
void ConfettiEffect(engine::ParticleSettings& s);    // level up and victory
void HealEffect(engine::ParticleSettings& s);        // green sparkles rising from a healed unit
void IceBreakEffect(engine::ParticleSettings& s);    // an ice crystal shattering
void InkSplashEffect(engine::ParticleSettings& s);  // the octopus bursting out of the sea floor
void BubbleEffect(engine::ParticleSettings& s);      // ambient bubbles rising from the floor (loops)
void SmokeTrailEffect(engine::ParticleSettings& s);  // puffs left behind a flying missile (loops)
void EmberTrailEffect(engine::ParticleSettings& s);  // embers left behind a lava drop (loops)

// A child object named `name` with a particle effect set up by `preset`.
engine::ParticleEffect* AddEffect(engine::GameObject& parent, const std::string& name, ParticlePreset preset,
                                  engine::Vec3 localPosition = {0, 0, 0});

}  // namespace content
