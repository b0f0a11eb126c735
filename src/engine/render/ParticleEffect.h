#pragma once
// A particle effect: the game plays and stops it and asks whether it still plays. The renderer draws its
// particles as billboards; headless runs only keep the clock (particles age and die but do not move).
#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {

struct ParticleSettings {
  float duration = 1.0f;      // emission time of one play
  bool loop = false;
  float rate = 20.0f;         // particles a second
  int burst = 0;              // particles at the start of a play
  float lifetime = 0.8f;
  float speed = 2.0f;
  float spread = 1.0f;        // 0: straight up, 1: all directions
  float size = 0.3f;
  float gravity = 0;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  bool playOnEnable = false;
};

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age;
  float lifetime;
};

class ParticleEffect : public Behaviour {
 public:
  ParticleSettings settings;

  void Play();
  void Stop(bool clear = false);
  bool isPlaying() const;
  float duration() const { return settings.duration; }
  const std::vector<Particle>& particles() const { return particles_; }
  // Simulation runs on game time; particles are kept in a fixed pool.
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void Emit(int count);
  std::vector<Particle> particles_;
  float playTime_ = 0;
  float emitCarry_ = 0;
  bool emitting_ = false;
};

}  // namespace engine
