// The damage pipeline: defence, the team bonus, projectiles, the floor at zero, dead units.
#include "BattleFixture.h"

#include "engine/Resources.h"
#include "engine/World.h"
#include "game/battle/AI.h"
#include "game/battle/IBullet.h"

namespace battletest {
namespace {

// A lone unit from the real prefabs (outside any battle scene).
game::AI* MakeUnit(const char* prefab, game::Team team, float attackRadius, int hp) {
  engine::GameObject* g = engine::Instantiate(*engine::Resources::LoadPrefab(prefab));
  auto* ai = g->GetComponent<game::AI>();
  ai->Team = team;
  ai->AttackRadius = attackRadius;
  // The stats come last because the power they produce depends on the attack radius set above. The
  // damage of 10 is a filler that tests overwrite when the blow matters.
  ai->SetupProps(hp, 10);
  return ai;
}

// One blow against one victim with 1000 health. The radius decides the defence and the team
// decides whether placed heroes raise the loss.
struct MeleeCase {
  const char* name;
  game::Team victimTeam;
  float victimRadius;  // above 5: ranged (defence 20), else melee (defence 50)
  int placedHeroes;    // the bonus counts the heroes placed, for enemy victims only
  int blow;
  int expectedLoss;
};

class MeleeDamage : public BattleTest, public ::testing::WithParamInterface<MeleeCase> {};

TEST_P(MeleeDamage, LossFollowsDefenceAndBonus) {
  const MeleeCase& c = GetParam();
  // The scene is loaded for its UnitManager, whose list of placed heroes the bonus reads.
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("FightingGame"));
  Frames(1);
  // Heroes go straight into the list, without cards or taps, so that their number is exactly the
  // case's.
  for (int i = 0; i < c.placedHeroes; ++i)
    Units().playerUnits.emplace_back(MakeUnit("Heros/BaseHero", game::Team::Player, 1.5f, 100));
  game::AI* victim = MakeUnit(c.victimTeam == game::Team::Player ? "Heros/BaseHero" : "Enemies/Enemy01", c.victimTeam,
                              c.victimRadius, 1000);
  game::AI* attacker = MakeUnit("Enemies/Enemy04", game::Team::Enemy, 1.5f, 100);
  // The blow is taken from the attacker's damage, so it has to be set before the hit.
  attacker->damage = c.blow;
  victim->TakeMeleeHit(0, attacker);
  EXPECT_EQ(1000 - victim->health, c.expectedLoss);
}

// Half the defence comes off the blow, and each placed hero adds a tenth of the rest. Melee: 100 -
// 25 = 75; ranged: 100 - 10 = 90. With 4 heroes an enemy loses 75 * 1.4 = 105. With one hero and a
// blow of 30, 5 * 1.1 = 5.5 rounds to 6. A blow of 10 would give -15 and is held at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeleeDamage,
    ::testing::Values(MeleeCase{"melee_hero", game::Team::Player, 1.5f, 0, 100, 75},
                      MeleeCase{"ranged_hero", game::Team::Player, 8, 0, 100, 90},
                      MeleeCase{"hero_ignores_bonus", game::Team::Player, 1.5f, 4, 100, 75},
                      MeleeCase{"enemy_with_4_heroes", game::Team::Enemy, 1.5f, 4, 100, 105},
                      MeleeCase{"enemy_no_heroes", game::Team::Enemy, 1.5f, 0, 100, 75},
                      MeleeCase{"bonus_rounds_to_nearest", game::Team::Enemy, 1.5f, 1, 30, 6},
                      MeleeCase{"weaker_than_defence_deals_nothing", game::Team::Player, 1.5f, 0, 10, 0},
                      MeleeCase{"team_none_is_not_an_enemy", game::Team::None, 1.5f, 4, 100, 75}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleTest, ProjectilesShowTheirDamageAndOnlyOwnedOnesMeetDefence) {
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("FightingGame"));
  Frames(1);
  game::AI* hero = MakeUnit("Heros/BaseHero", game::Team::Player, 1.5f, 1000);
  game::AI* shooter = MakeUnit("Enemies/Enemy02", game::Team::Enemy, 8, 100);
  engine::GameObject* g = engine::Instantiate(*engine::Resources::LoadPrefab("Bullets/Bullet"));
  auto* bullet = g->GetComponent<game::Bullet>();
  bullet->SetDamage(100, game::RankType::Common);

  bullet->Owner = shooter;
  hero->TakeProjectileHit(bullet, {}, {0, 0, 1});
  // The owned bullet meets the melee defence: 100 - 25 = 75 off 1000. The second hit starts from
  // this 925 and takes the full 100.
  EXPECT_EQ(hero->health, 925);

  // A lava-rain drop has no owner: full damage, whatever the defence.
  bullet->Owner.Reset();
  bullet->IsRainSkill = true;
  hero->TakeProjectileHit(bullet, {}, {0, 0, 1});
  EXPECT_EQ(hero->health, 825);
}

TEST_F(BattleTest, ADeadUnitTakesNoFurtherHitsAndRaisesNothing) {
  game::AI* unit = MakeUnit("Enemies/Enemy01", game::Team::Enemy, 1.5f, 50);
  int events = 0;
  // The event is static and the lambda holds a reference to a local counter, so the handler must
  // be removed before the test returns.
  game::Unit::OnTakeDamage.Add(this, [&](game::Unit*) { ++events; });
  unit->TakeDamage(80);
  // 80 against 50 health stops at 0, not at -30.
  EXPECT_EQ(unit->health, 0);
  EXPECT_TRUE(unit->IsDead());
  unit->TakeDamage(10);
  unit->TakeBomb({}, 10);
  // The one event is the killing blow; neither the later hit nor the bomb adds another.
  EXPECT_EQ(events, 1);
  game::Unit::OnTakeDamage.Remove(this);
}

TEST_F(BattleTest, RegenHealthFillsUpToTheMaximum) {
  game::AI* unit = MakeUnit("Heros/BaseHero", game::Team::Player, 1.5f, 100);
  unit->TakeDamage(70);
  // Health is 30 here. The argument 1 restores the whole missing 70, not a single point.
  unit->RegenHealth(1);
  EXPECT_EQ(unit->health, 100);
  EXPECT_TRUE(unit->IsFullHealth());
}

TEST_F(BattleTest, PowerCountsDefenceDamageAndHealth) {
  game::AI* melee = MakeUnit("Heros/BaseHero", game::Team::Player, 1.5f, 300);
  // The stats are set again because MakeUnit fixed the damage at 10. Power takes half the defence,
  // 25 for melee and 10 for ranged, so the sums are 385 and 370.
  melee->SetupProps(300, 60);
  EXPECT_EQ(melee->Power, 25 + 60 + 300);
  game::AI* ranged = MakeUnit("Heros/BaseHero", game::Team::Player, 8, 300);
  ranged->SetupProps(300, 60);
  EXPECT_EQ(ranged->Power, 10 + 60 + 300);
}

}  // namespace
}  // namespace battletest
