// Sounds by name, and the behaviour tasks around a blow and a freeze.
#include "BattleFixture.h"

#include "engine/Resources.h"
#include "engine/World.h"
#include "game/battle/AI.h"
#include "game/battle/AiTasks.h"
#include "game/flow/SoundManager.h"

namespace battletest {
namespace {

TEST_F(BattleTest, AMissingSoundWarnsOncePerNameAndSoundOffPlaysNothing) {
  game::SoundManager* sounds = game::SoundManager::Instance();
  const int played = game::SoundManager::playedCount;
  sounds->PlayOneShot("no_such_sound");
  sounds->PlayOneShot("no_such_sound");
  sounds->PlayOneShot("no_other_sound");
  sounds->PlayOneShot("no_such_sound");
  EXPECT_EQ(log.Count("Sound : no_such_sound  not found"), 1);
  EXPECT_EQ(log.Count("Sound : no_other_sound  not found"), 1);
  EXPECT_EQ(sounds->GetClip("no_such_sound"), nullptr);
  EXPECT_EQ(game::SoundManager::playedCount, played);
  Data().SoundOn = false;
  sounds->PlayOneShot("never_looked_up");
  EXPECT_EQ(log.Count("never_looked_up"), 0);
}

TEST_F(BattleTest, TheKillingBlowPlaysAFinishSound) {
  AddHero(300, 60);
  OpenBattle();
  TapCard(0);
  game::Unit* enemy = Units().enemyUnits.at(0).Get();
  game::Unit* hero = Units().playerUnits.at(0).Get();
  enemy->SetupProps(40, 1);  // one blow kills
  hero->SetupProps(300, 100);
  PressFight();
  ASSERT_TRUE(RunUntilDecided());
  EXPECT_EQ(Battle().CurrentState(), game::GameplayStateKey::Win);
  EXPECT_EQ(game::AiMeleAttack::attackSounds, &game::AiMeleAttack::soundEndNames);
  EXPECT_GT(game::SoundManager::PlayCount("meleeAttackFinish0") + game::SoundManager::PlayCount("meleeAttackFinish1"), 0);
  // Every sound the battle plays has its clip.
  EXPECT_FALSE(log.Contains("  not found"));
}

TEST_F(BattleTest, AFrozenUnitHoldsStillForThreeSecondsAndThenThaws) {
  AddHero(3000, 1);
  OpenBattle();
  TapCard(0);
  PressFight();
  Frames(40);
  game::Unit* enemy = Units().enemyUnits.at(0).Get();
  enemy->SetIsFreezing(true);
  Frames(2);
  engine::Vec3 at = enemy->transform()->position();
  Frames(60 * 2);
  EXPECT_TRUE(enemy->IsFreezing());
  EXPECT_LT(glm::distance(enemy->transform()->position(), at), 0.05f);
  Frames(75);
  EXPECT_FALSE(enemy->IsFreezing());
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// A chasing unit heads for a point that it renews only when its target has moved far enough: a target
// taken far away must still be chased down, however long the unit was already on its way.
TEST_F(BattleTest, AChaserFollowsATargetThatIsTakenFarAway) {
  AddHero(300000, 1);
  OpenBattle();
  TapCard(0);
  PressFight();
  Frames(30);  // the hero is on its way
  game::Unit* enemy = Units().enemyUnits.at(0).Get();
  game::Unit* hero = Units().playerUnits.at(0).Get();
  ASSERT_TRUE(enemy && hero);
  enemy->SetIsFreezing(true);  // holds it where it is put
  Frames(2);
  const engine::Vec3 away = enemy->transform()->position() + engine::Vec3{7, 0, 2};
  enemy->transform()->SetPosition(away);
  Frames(60 * 4);
  const float gap = glm::distance(hero->transform()->position(), enemy->transform()->position());
  EXPECT_LT(gap, hero->AttackRadius + 1.0f) << "the hero stopped at the target's old place";
}

}  // namespace
}  // namespace battletest
