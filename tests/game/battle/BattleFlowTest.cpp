// End to end through the real battle scene: waves, the fight, its end states and the replay of a
// lost wave.
#include "BattleFixture.h"

#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "game/analytics/Analytic.h"
#include "support/RaisedEvents.h"
#include "game/battle/GameplayStates.h"
#include "game/battle/Level.h"
#include "game/battle/Unit.h"
#include "game/data/LevelTypes.h"
#include "game/rewards/LosePopup.h"
#include "game/rewards/WinPopup.h"

#include <algorithm>
#include <cmath>

namespace battletest {
namespace {

using game::GameplayStateKey;

// Real battles are played in the scene, with frames stepped by hand, and the battle state, unit
// lists, popups and raised events are checked along the way. The wave being fought is compared
// with the one stored in PlayerPrefs, parsed back from JSON, where a missing key reads as an empty
// list. The stored wave and the lost flag together decide whether the next battle repeats the last
// wave or draws another. Tests that cross a restart must register the game content again before
// they open the battle.
std::vector<game::EnemyData> SavedWave() {
  return game::WaveFromJson(engine::Json::parse(engine::PlayerPrefs::GetString(game::Gameplay::EnimiesOldLevelKey, "[]")));
}

bool Queued(const std::string& name) { return testsupport::Raised(name); }

TEST_F(BattleTest, NewPlayersFirstCommonHeroWinsLevelOne) {
  game::Profile::Instance()->AddHero(game::HeroCreator::CreateHeroData(game::AnimalType::Crab, game::AnimalType::Squid,
                                                                       game::AnimalType::Whale));
  OpenBattle();
  // Opening the battle is what counts a play and saves the wave; no card has been tapped yet.
  EXPECT_EQ(Data().PlayNumber, 1);
  ASSERT_EQ(Battle().Level()->enemies.size(), 1u);
  EXPECT_EQ(Battle().Level()->enemies[0].Size, game::EnemySize::Big);
  EXPECT_EQ(SavedWave(), Battle().Level()->enemies);
  EXPECT_TRUE(Queued("level_start1"));

  TapCard(0);
  EXPECT_EQ(Units().playerUnits.size(), 1u);
  PressFight();
  ASSERT_TRUE(RunUntilDecided());
  EXPECT_EQ(Battle().CurrentState(), GameplayStateKey::Win);
  EXPECT_FALSE(game::Gameplay::IsLastLeveLost());
  EXPECT_TRUE(Queued("level_win1"));
  EXPECT_TRUE(Queued("battle_start"));

  // The victory popup shows the scene's delay after the victory, the defeat popup never.
  game::WinPopup* win = UI().WinPopup.Get();
  // The delay is read from the scene's own component, so the two checks below bracket it whatever
  // its value: hidden 0.1 s before it, shown 0.1 s after.
  const float delay = engine::GameObject::Find("GameplayWin")->GetComponent<game::GameplayWin>()->popuWinShowDelay;
  EXPECT_LE(delay, 1.0f) << "the rewards come while the camera zooms, not seconds later";
  engine::Engine::RunFor(delay - 0.1);
  EXPECT_FALSE(win->gameObject()->activeSelf());
  engine::Engine::RunFor(0.2);
  EXPECT_TRUE(win->gameObject()->activeSelf());
  EXPECT_FALSE(UI().LosePopup->gameObject()->activeSelf());
}

TEST_F(BattleTest, AtLevelOneTheHeroFightsTheBossFromItsFrontNotFromInsideIt) {
  game::Profile::Instance()->AddHero(game::HeroCreator::CreateHeroData(game::AnimalType::Crab, game::AnimalType::Squid,
                                                                       game::AnimalType::Whale));
  OpenBattle();
  TapCard(0);
  PressFight();
  game::Unit* hero = Units().playerUnits.at(0).Get();
  game::Unit* boss = Units().enemyUnits.at(0).Get();
  ASSERT_TRUE(hero && boss);
  // The boss's body is as wide as its scaled model, not a standard unit's.
  EXPECT_GT(boss->BodyRadius(), 1.0f);
  // The fight does not start in the same call as the press. The state stays Menu for a while, and
  // measuring in that time would end the loop below at once.
  for (int i = 0; i < 120 && Battle().CurrentState() == GameplayStateKey::Menu; ++i) Frames(1);
  ASSERT_EQ(Battle().CurrentState(), GameplayStateKey::Playing);
  float closest = 1e9f;
  for (int i = 0; i < 60 * 60 && Battle().CurrentState() == GameplayStateKey::Playing; ++i) {
    Frames(1);
    engine::Vec3 d = hero->transform()->position() - boss->transform()->position();
    // Height is left out: the distance is taken on the ground plane, so a tall model or a raised
    // pivot cannot hide an overlap.
    closest = std::min(closest, std::hypot(d.x, d.z));
  }
  EXPECT_EQ(Battle().CurrentState(), GameplayStateKey::Win);
  // The hero's centre may come half its own radius nearer than touching bodies would allow, but no
  // further.
  EXPECT_GE(closest, boss->BodyRadius() + 0.5f * hero->BodyRadius()) << "the hero stood inside the boss";
}

TEST_F(BattleTest, ADeadEnemyLiesTwoSecondsThenSinksSlowlyOutOfSight) {
  Data().Level = 2;
  AddHero(300, 60);
  OpenBattle();
  TapCard(0);
  PressFight();
  Frames(60);
  game::Unit* enemy = Units().enemyUnits.at(0).Get();
  ASSERT_NE(enemy, nullptr);
  // The height is taken after a second of fighting, while the enemy still stands, and serves as
  // the zero for the checks below.
  const float ground = enemy->transform()->position().y;
  // A blow equal to the remaining health kills at once, so the frame counts below start from a
  // known moment.
  enemy->TakeDamage(enemy->health);
  // 110 frames are about 1.8 s, just short of the 2 s rest.
  Frames(110);
  EXPECT_FLOAT_EQ(enemy->transform()->position().y, ground) << "it lies where it fell for 2 s";
  Frames(60);  // a second into the sink: under way, but slow at first
  float early = ground - enemy->transform()->position().y;
  EXPECT_GT(early, 0.05f);
  EXPECT_LT(early, 0.5f);
  // 320 frames have passed since the death, about 5.3 s. By then the sink has ended exactly 2
  // units down, and the body is still active.
  Frames(150);
  EXPECT_NEAR(enemy->transform()->position().y, ground - 2, 1e-3f);
  EXPECT_TRUE(enemy->gameObject()->activeInHierarchy());
}

TEST_F(BattleTest, ALostWaveIsFoughtAgainAndAWinDrawsANewOne) {
  Data().Level = 7;
  AddHero(120, 20);
  AddHero(120, 20);
  OpenBattle();
  // A copy, because the level it comes from does not outlast the restart below.
  const std::vector<game::EnemyData> first = Battle().Level()->enemies;
  ASSERT_FALSE(first.empty());
  // Far stronger enemies: the heroes lose.
  for (auto& u : Units().enemyUnits) u->SetupProps(5000, 400);
  PlaceAllAndFight();
  ASSERT_TRUE(RunUntilDecided());
  EXPECT_EQ(Battle().CurrentState(), GameplayStateKey::Lose);
  EXPECT_TRUE(game::Gameplay::IsLastLeveLost());
  // The defeat popup also comes late, so a little over 2 s pass before it is looked for.
  Frames(130);
  EXPECT_TRUE(UI().LosePopup->gameObject()->activeSelf());

  // Restarting the level fights exactly the same wave, and does not save a new one.
  Restart();
  // SetUp registered the content for the first engine only; the scene is loaded again after the
  // restart and needs it again.
  content::RegisterGameContent();
  OpenBattle();
  EXPECT_EQ(Battle().Level()->enemies, first);
  // A count of 2 shows that the profile survives the restart and that a repeated wave still counts
  // as a play.
  EXPECT_EQ(Data().PlayNumber, 2);

  // Won: the next level draws (and saves) a new wave.
  game::Gameplay::SetIsLastLeveLost(false);
  Data().Level = 8;
  Restart();
  content::RegisterGameContent();
  OpenBattle();
  EXPECT_NE(Battle().Level()->enemies, first);
  EXPECT_EQ(SavedWave(), Battle().Level()->enemies);
}

TEST_F(BattleTest, ABrokenSavedWaveFallsBackToANewOne) {
  // Cut short, a number that would wrap to 1, a size that is no size, a type beyond the list.
  for (const char* broken : {R"([{"Size":0,"HP":)", R"([{"Size":0,"HP":4294967297,"Damage":5,"Range":false,"Type":0}])",
                             R"([{"Size":4294967296,"HP":50,"Damage":5,"Range":false,"Type":0}])",
                             R"([{"Size":0,"HP":50,"Damage":5,"Range":false,"Type":8}])"}) {
    SCOPED_TRACE(broken);
    Restart();
    content::RegisterGameContent();
    AddHero(300, 60);
    // Without the lost flag the saved wave would not be used and the broken text would go
    // untested.
    game::Gameplay::SetIsLastLeveLost(true);
    engine::PlayerPrefs::SetString(game::Gameplay::EnimiesOldLevelKey, broken);
    OpenBattle();
    // Level one always draws a single boss, so one enemy is the sign of a fresh wave.
    ASSERT_EQ(Battle().Level()->enemies.size(), 1u);
    EXPECT_NE(Battle().Level()->enemies[0].HP, 1);
    // The new wave must also replace the broken text, or the next replay would read it again.
    EXPECT_EQ(SavedWave(), Battle().Level()->enemies);
  }
}

TEST_F(BattleTest, AVictoryIsFinalEvenWhenTheHeroesFallAfterwards) {
  AddHero(300, 60);
  OpenBattle();
  TapCard(0);
  PressFight();
  Frames(60);
  game::Unit* enemy = Units().enemyUnits.at(0).Get();
  game::Unit* hero = Units().playerUnits.at(0).Get();
  enemy->TakeDamage(enemy->health);
  // No frame runs between the blow and this check: the death of the last enemy decides the battle
  // inside TakeDamage.
  EXPECT_EQ(Battle().CurrentState(), GameplayStateKey::Win);
  // With the order of the two deaths swapped this would be a defeat; here the hero falls once the
  // state is already Win.
  hero->TakeDamage(hero->health);
  EXPECT_EQ(Battle().CurrentState(), GameplayStateKey::Win);
}

TEST_F(BattleTest, EveryBattleStartsWithEmptyUnitLists) {
  AddHero(300, 60);
  OpenBattle();
  TapCard(0);
  ASSERT_EQ(Units().playerUnits.size(), 1u);
  // The scene is loaded again on the same engine, without a restart, so a unit left over from the
  // first battle would show up in the lists.
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("FightingGame"));
  Frames(1);
  EXPECT_TRUE(Units().playerUnits.empty());
  EXPECT_EQ(Units().enemyUnits.size(), Battle().Level()->enemies.size());
}

}  // namespace
}  // namespace battletest
