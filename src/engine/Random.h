#pragma once
// The one random generator of the game. Seeded from the clock in play and from --seed in headless runs,
// so a seeded run repeats exactly. The draws are our own arithmetic, not the standard library's
// distributions, which differ between library versions.
#include "engine/Math.h"

#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t CurrentSeed();
  // [lo, hi); lo when lo >= hi.
  static int Range(int lo, int hi);
  // [lo, hi], both ends included.
  static float Range(float lo, float hi);
  // [0, 1].
  static float value();
  static Vec2 insideUnitCircle();
  static Vec3 insideUnitSphere();
  static uint32_t NextU32();
};

}  // namespace engine
