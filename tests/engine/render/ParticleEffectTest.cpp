// Particle effects in a headless run: the clock, emission from the shared generator, and particles that
// die at their lifetime, oldest first, while the effect says it still plays.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/render/ParticleEffect.h"

using namespace engine;

namespace {

class ParticleEffectTest : public testsupport::EngineTest {
 protected:
  ParticleEffect* MakeEffect(int burst, float rate, float lifetime, float duration) {
    ParticleEffect* fx = GameObject::Create("fx")->AddComponent<ParticleEffect>();
    fx->settings.burst = burst;
    fx->settings.rate = rate;
    fx->settings.lifetime = lifetime;
    fx->settings.duration = duration;
    return fx;
  }
};

TEST_F(ParticleEffectTest, ABurstLivesItsLifetimeAndTheEffectPlaysUntilTheLastOneDies) {
  ParticleEffect* fx = MakeEffect(5, 0, 0.5f, 0.1f);
  fx->Play();
  EXPECT_EQ(fx->particles().size(), 5u);
  Frames(29);  // 29/60 s: still younger than half a second
  EXPECT_EQ(fx->particles().size(), 5u);
  EXPECT_TRUE(fx->isPlaying());
  Frames(2);
  EXPECT_TRUE(fx->particles().empty());
  EXPECT_FALSE(fx->isPlaying()) << "emission ended after its duration and every particle died";
}

TEST_F(ParticleEffectTest, AStreamLosesItsOldestParticlesFirstAndKeepsTheRestInOrder) {
  ParticleEffect* fx = MakeEffect(0, 30, 0.25f, 10);
  fx->settings.loop = true;
  fx->Play();
  Frames(60);
  const auto& ps = fx->particles();
  ASSERT_FALSE(ps.empty());
  // Half a particle a frame for a quarter second: about 7 or 8 alive at any time.
  EXPECT_GE(ps.size(), 7u);
  EXPECT_LE(ps.size(), 8u);
  for (size_t i = 1; i < ps.size(); ++i) EXPECT_GE(ps[i - 1].age, ps[i].age) << "oldest first, at " << i;
  for (const Particle& p : ps) EXPECT_LT(p.age, p.lifetime);
}

TEST_F(ParticleEffectTest, EachEmittedParticleTakesItsDrawsFromTheSharedGenerator) {
  // Emitting ten particles moves the generator exactly as ten direction draws do, nothing more.
  ParticleEffect* fx = MakeEffect(10, 0, 1, 0.1f);
  Random::Seed(99);
  fx->Play();
  const float afterEffect = Random::value();
  Random::Seed(99);
  for (int i = 0; i < 10; ++i) (void)Random::insideUnitSphere();
  EXPECT_EQ(Random::value(), afterEffect);
}

}  // namespace
