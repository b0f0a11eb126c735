/*
 * Serves the game's random draws from one shared PCG32 state, created on first use. Integers,
 * floats and points in a circle or ball all come from NextU32, so each draw moves the sequence for
 * every caller, and a run repeats only if its calls come in the same order.
 */
#include "engine/Random.h"

namespace engine {
namespace {
// PCG32 (O'Neill): small state, good statistics, identical on every platform.
struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;
  uint64_t seed = 0;
  uint32_t Next() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The & 31 turns the left shift into 0 when rot is 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
  }
  void Seed(uint64_t s) {
    seed = s;
    state = 0;
    // PCG needs an odd increment for its full period, hence the | 1.
    inc = (s << 1u) | 1u;
    Next();
    state += s;
    Next();
  }
};
Pcg32& Gen() {
  static Pcg32 g;
  return g;
}
}  // namespace

void Random::Seed(uint64_t seed) { Gen().Seed(seed); }
uint64_t Random::CurrentSeed() { return Gen().seed; }
uint32_t Random::NextU32() { return Gen().Next(); }

int Random::Range(int lo, int hi) {
  if (lo >= hi) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Lemire's unbiased bounded draw.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // For a span of 6 the threshold is 2^32 mod 6 = 4, so a low word of 0 to 3 is drawn again;
    // otherwise some results would come up slightly more often.
    uint32_t threshold = static_cast<uint32_t>((0x100000000ULL - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(lo + static_cast<int64_t>(m >> 32));
}

float Random::value() {
  // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vec2 Random::insideUnitCircle() {
  for (;;) {
    // Points outside the circle are thrown away to keep the density even, so the number of draws
    // varies.
    Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
