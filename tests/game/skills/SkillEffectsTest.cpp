// What each skill does to the battle: heal, freeze with its crystal, the octopus strike, the lava rain.
#include "SkillFixture.h"

#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/effects/DamageNumbers.h"
#include "game/battle/FxController.h"
#include "game/battle/IBullet.h"
#include "game/battle/Map.h"
#include "game/battle/TextDamageManager.h"
#include "game/skills/IceCrytal.h"
#include "game/skills/LavaRain.h"
#include "game/skills/Octopus.h"

namespace skilltest {
namespace {
using game::SkillType;

// Presses skill buttons in a running battle and checks what happens to the units after a set
// number of frames. Most tests limit the skills to two, provide coins, start a fight with
// FightWith and press the button it returns; the effect is then read from the units, the map's
// Octopus and LavaRain objects, or the ice crystal parented to a unit. Frame counts stand for time
// at 60 frames a second, so they have to follow any change to a skill's duration. Units are often
// frozen or given high health so that ordinary fighting does not disturb the numbers.
game::IceCrytal* CrystalOn(game::Unit* u) {
  for (engine::Transform* c : u->transform()->children())
    if (auto* crystal = c->gameObject()->GetComponent<game::IceCrytal>()) return crystal;
  return nullptr;
}

// Numbers shown by the damage display with that text, spawned within a unit of `at`.
int NumbersAt(const engine::Vec3& at, int value) {
  int n = 0;
  // A popup counts when its text is exactly the value and its origin is less than 3.5 units from
  // the point.
  for (const engine::DamagePopup& p : game::TextDamageManager::instance()->damageMeshText->Popups())
    if (p.Text() == std::to_string(value) && glm::distance(p.origin, at) < 3.5f) ++n;
  return n;
}

TEST_F(SkillTest, HealBringsEveryLivingHeroToFullAndLeavesTheDead) {
  // With only two skills available, a choice of two different ones has to include the skill under
  // test.
  OnlySkills({SkillType::Health, SkillType::Freeze});
  Data().CoinAmount = 1000;
  game::UISkill& b = FightWith(SkillType::Health, 3);
  ASSERT_EQ(Units().playerUnits.size(), 3u);
  game::Unit* hurt = Units().playerUnits[0].Get();
  game::Unit* scratched = Units().playerUnits[1].Get();
  game::Unit* dead = Units().playerUnits[2].Get();
  // Three states side by side: one hero down to about 30 health, one missing a single point, and
  // one dead, whom the heal must not revive.
  hurt->TakeDamage(hurt->healthMax - 30);
  scratched->TakeDamage(1);
  dead->TakeDamage(dead->health);
  ASSERT_TRUE(dead->IsDead());
  Press(b);
  EXPECT_TRUE(hurt->IsFullHealth());
  EXPECT_TRUE(scratched->IsFullHealth());
  EXPECT_TRUE(dead->IsDead());
  EXPECT_EQ(dead->health, 0);
}

TEST_F(SkillTest, FreezeHoldsLivingEnemiesForThreeSecondsWithTheirCrystal) {
  OnlySkills({SkillType::Health, SkillType::Freeze});
  Data().CoinAmount = 1000;
  game::UISkill& b = FightWith(SkillType::Freeze, 3, 7);
  ASSERT_GE(Units().enemyUnits.size(), 2u);
  game::Unit* alive = Units().enemyUnits[0].Get();
  game::Unit* doomed = Units().enemyUnits[1].Get();
  // The third enemy is optional. If there is one, it is killed before the press to show that the
  // dead get neither the freeze nor a crystal.
  game::Unit* dead = Units().enemyUnits.size() > 2 ? Units().enemyUnits[2].Get() : nullptr;
  if (dead) dead->TakeDamage(dead->health);
  Press(b);
  EXPECT_TRUE(alive->IsFreezing());
  EXPECT_TRUE(doomed->IsFreezing());
  if (dead) {
    EXPECT_FALSE(dead->IsFreezing());
    EXPECT_EQ(CrystalOn(dead), nullptr);
  }
  Frames(2);
  game::IceCrytal* crystal = CrystalOn(doomed);
  ASSERT_NE(crystal, nullptr);
  EXPECT_FLOAT_EQ(crystal->duration, 3.0f);
  EXPECT_TRUE(crystal->IsShown());
  const engine::Vec3 at = alive->transform()->position();
  // Dying while frozen keeps the crystal for its whole time.
  Frames(60);
  doomed->TakeDamage(doomed->health);
  // By now 2 + 60 + 110 = 172 frames have passed, about 2.9 seconds, so both crystals must still
  // stand. The 30 frames further down bring it to 202, past the 3 seconds, and they must have
  // broken.
  Frames(60 + 50);
  EXPECT_TRUE(crystal->IsShown());
  EXPECT_TRUE(CrystalOn(alive)->IsShown());
  EXPECT_LT(glm::distance(alive->transform()->position(), at), 0.05f);
  Frames(30);
  EXPECT_TRUE(crystal->isbreaked);
  EXPECT_FALSE(alive->IsFreezing());
  // Breaking comes before hiding: the crystal is marked broken first, and its ice model is gone
  // within the next second.
  Frames(60);
  EXPECT_FALSE(crystal->iceModel->gameObject()->activeSelf());
  EXPECT_FALSE(CrystalOn(alive)->IsShown());
}

TEST_F(SkillTest, AFrozenEnemyFrozenAgainReusesItsCrystal) {
  OnlySkills({SkillType::Health, SkillType::Freeze});
  Data().CoinAmount = 1000;
  game::UISkill& b = FightWith(SkillType::Freeze);
  game::Unit* enemy = Units().enemyUnits.at(0).Get();
  Press(b);
  // Five seconds outlast the 3 second freeze, so the crystal has broken before the enemy is frozen
  // again.
  Frames(60 * 5);
  game::IceCrytal* first = CrystalOn(enemy);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->isbreaked);
  // Calls the effect directly, so the button's price and cool-down play no part in the second
  // freeze.
  game::FxController::Instance()->MakeFreeze(enemy);
  Frames(2);
  // The same pointer shows that the broken crystal was put back to use instead of a second one
  // being added to the unit.
  EXPECT_EQ(CrystalOn(enemy), first);
  EXPECT_TRUE(first->IsShown());
  Frames(60 * 3 + 10);
  EXPECT_TRUE(first->isbreaked);
}

TEST_F(SkillTest, TheOctopusTakesThirtyToSeventyPercentAndADeadEnemyOnlyShowsItsNumber) {
  OnlySkills({SkillType::Octopus, SkillType::Freeze});
  Data().CoinAmount = 1000;
  game::UISkill& b = FightWith(SkillType::Octopus, 3, 7);
  game::Octopus* octopus = game::Map::Instance()->Octopus.Get();
  ASSERT_GE(Units().enemyUnits.size(), 2u);
  std::vector<int> before;
  for (auto& h : Units().enemyUnits) {
    // With 1000 health, thirty to seventy percent is a loss of 300 to 700, the bounds checked
    // below.
    h->SetupProps(1000, 1);
    h->SetIsFreezing(true);  // standing still, out of the heroes' reach
    before.push_back(h->health);
  }
  game::Unit* dead = Units().enemyUnits.back().Get();
  dead->TakeDamage(dead->health);
  const engine::Vec3 deadAt = dead->transform()->position();
  Press(b);
  for (int i = 0; i < 60 * 3 && octopus->strikeCount == 0; ++i) Frames(1);
  ASSERT_EQ(octopus->strikeCount, 1) << "the tentacles never hit the ground";
  // Stops one short of the end because the last enemy is the dead one.
  for (size_t i = 0; i + 1 < Units().enemyUnits.size(); ++i) {
    int lost = before[i] - Units().enemyUnits[i]->health;
    EXPECT_GE(lost, 300) << "enemy " << i;
    EXPECT_LE(lost, 700) << "enemy " << i;
  }
  EXPECT_EQ(dead->health, 0);
  EXPECT_LT(glm::distance(dead->transform()->position(), deadAt), 0.3f) << "a dead enemy was pushed";
  int shown = 0;
  // The damage is drawn at random, so each possible number from 300 to 700 is looked for over the
  // dead enemy.
  for (int v = 300; v <= 700; ++v) shown += NumbersAt(dead->Position(), v);
  EXPECT_GE(shown, 1) << "no octopus number over the dead enemy";
  // The strike ends with the tentacles sunk below the floor again.
  Frames(60 * 3);
  EXPECT_EQ(octopus->strikeCount, 1);
  for (auto& t : octopus->tentacles) EXPECT_LT(t->transform()->position().y, -8.0f);
}

TEST_F(SkillTest, ARainDropOnAHeroDealsNothingAndOnAnEnemyItsFullDamage) {
  OnlySkills({SkillType::LavaRain, SkillType::Freeze});
  game::UISkill& b = FightWith(SkillType::LavaRain);
  (void)b;
  game::LavaRain* rain = game::Map::Instance()->LavaRain.Get();
  game::Unit* hero = Units().playerUnits.at(0).Get();
  game::Unit* enemy = Units().enemyUnits.at(0).Get();
  // Both units are frozen so that they stay under the drops aimed at them and do not fight in the
  // meantime.
  hero->SetIsFreezing(true);
  enemy->SetIsFreezing(true);
  enemy->SetupProps(5000, 1);
  Frames(2);
  const int heroHealth = hero->health;
  const int shakes = rain->shakeCount;
  // Fires one copy of the rain's own bullet straight down from 6 units above the target. It is
  // shot for the player's team, which makes the hero a friend and the enemy a valid target.
  auto drop = [&](game::Unit* target) {
    engine::GameObject* g = engine::Instantiate(*rain->bulletTemplate);
    auto* bullet = g->GetComponent<game::Bullet>();
    bullet->ShootToByDirection(game::Team::Player, target->Position() + engine::Vec3{0, 6, 0}, {0, -1, 0}, 35);
    return bullet;
  };
  drop(hero);
  Frames(40);
  EXPECT_EQ(hero->health, heroHealth);
  EXPECT_GT(rain->shakeCount, shakes) << "a drop passing a hero still shakes";
  game::Bullet* onEnemy = drop(enemy);
  // Read before any frame runs, while the drop is still in flight.
  const int damage = onEnemy->damage;
  ASSERT_GT(damage, 0);
  Frames(40);
  EXPECT_EQ(enemy->health, 5000 - damage) << "no defence, no bonus";
}

TEST_F(SkillTest, TheRainDropsOneDropAPointATenthOfASecondApart) {
  OnlySkills({SkillType::LavaRain, SkillType::Freeze});
  // Enough for both rains of this test at the shipped price of 100.
  Data().CoinAmount = 1000;
  game::UISkill& b = FightWith(SkillType::LavaRain);
  game::LavaRain* rain = game::Map::Instance()->LavaRain.Get();
  const size_t points = rain->DropPoints().size();
  ASSERT_GE(points, 10u);
  // Counts the drops still in play. A spent drop stays a child of the rain but lies below -100, so
  // the height tells the two apart.
  auto flying = [&] {
    int n = 0;
    for (engine::Transform* c : rain->transform()->children())
      if (auto* bullet = c->gameObject()->GetComponent<game::Bullet>(); bullet && c->position().y > -100) ++n;
    return n;
  };
  Press(b);
  // Still raining a tenth of a second before the last point's drop, over soon after.
  Frames(static_cast<int>(points) * 6 - 12);
  // A drop every 6 frames is one each tenth of a second. With 10 points this is frame 48, before
  // the last drops are due, and the 72 frames that follow end at frame 120, when all are spent.
  EXPECT_GE(flying(), 1);
  int shakes = rain->shakeCount;
  Frames(72);
  EXPECT_EQ(flying(), 0) << "every drop is spent";
  EXPECT_GE(rain->shakeCount - shakes, 5);
  // A second rain fires the same drops again.
  const size_t children = rain->transform()->children().size();
  // Twenty seconds let the skill's cool-down of 20 run out, so that the second press is accepted.
  Frames(60 * 20);
  Press(b);
  Frames(static_cast<int>(points) * 6 + 60);
  // An unchanged child count means the second rain reused the spent drops instead of creating new
  // ones.
  EXPECT_EQ(rain->transform()->children().size(), children);
}

}  // namespace
}  // namespace skilltest
