// Wave generation and the power split.
#include "BattleFixture.h"

#include "engine/Random.h"
#include "game/battle/LevelSystem.h"
#include "game/data/BattleConfig.h"
#include "game/data/LevelTypes.h"

#include <climits>
#include <numeric>

namespace battletest {
namespace {

using game::EnemySize;
using game::LevelSystem;

// Waves are generated straight from LevelSystem, without loading a battle, from the heroes in the
// profile, the level and the number of slots. The random generator is seeded where a result has to
// be repeatable or has to hold over several draws. The first tests check the number, size and type
// of the enemies, the later ones how a total power is split among them and what happens with
// extreme numbers. The wave tests add their heroes first, because the power of a wave comes from
// the profile.
int Sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }

struct WaveCase {
  const char* name;
  int level;
  // Heroes the player owns; together with the slots they limit the number of enemies on ordinary
  // levels.
  int heroes;
  int slots;
  size_t enemies;
};

class WaveShape : public BattleTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(WaveShape, EnemyCountSizesAndShares) {
  const WaveCase& c = GetParam();
  for (int i = 0; i < c.heroes; ++i) AddHero(300 + 10 * i, 60);
  // Number and size must not depend on luck, so the same case is drawn with five seeds.
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    engine::Random::Seed(seed);
    auto wave = LevelSystem::GetEnemies(c.level, c.slots);
    ASSERT_EQ(wave.size(), c.enemies) << "seed " << seed;
    for (const auto& e : wave) {
      // The size follows from the number of enemies: one is Big, two are Large, more are Small.
      // Ranged enemies are allowed among the Small ones alone.
      if (c.enemies == 1) {
        EXPECT_EQ(e.Size, EnemySize::Big);
        EXPECT_FALSE(e.Range);
      } else if (c.enemies == 2) {
        EXPECT_EQ(e.Size, EnemySize::Large);
        EXPECT_FALSE(e.Range);
      } else {
        EXPECT_EQ(e.Size, EnemySize::Small);
      }
      // Zero is allowed: a boss level without heroes still yields an enemy, but one with no power.
      EXPECT_GE(e.HP, 0);
      EXPECT_GE(e.Damage, 0);
      bool rangedType = e.Type == game::EnemyType::Enemy02 || e.Type == game::EnemyType::Enemy03;
      // Checked both ways: a ranged type must carry the flag, and a melee type must not.
      EXPECT_EQ(rangedType, e.Range);
    }
  }
}

// Levels 1, 5, 10 and 15 give one boss whatever the heroes and slots. The other rows give the
// smaller of the two numbers: 5 heroes with 3 slots meet 3 enemies, 8 with 6 meet 6, and none meet
// none.
INSTANTIATE_TEST_SUITE_P(Cases, WaveShape,
                         ::testing::Values(WaveCase{"LevelOneIsOneBoss", 1, 3, 5, 1}, WaveCase{"LevelFiveIsOneBoss", 5, 6, 5, 1},
                                           WaveCase{"LevelTenIsOneBossWithTwoSlots", 10, 2, 2, 1},
                                           WaveCase{"TwoHeroesMeetTwoLarge", 2, 2, 5, 2},
                                           WaveCase{"ThreeSlotsCapFiveHeroes", 4, 5, 3, 3},
                                           WaveCase{"FiveSlotsCapEightHeroes", 7, 8, 5, 5},
                                           WaveCase{"SixSlotsMeetSixOfEightHeroes", 12, 8, 6, 6},
                                           WaveCase{"SixHeroesAtLevelFifteenMeetOneBoss", 15, 6, 6, 1},
                                           WaveCase{"NoHeroesNoEnemies", 3, 0, 5, 0},
                                           WaveCase{"NoHeroesStillOneBossOnLevelFive", 5, 0, 2, 1}),
                         [](const ::testing::TestParamInfo<WaveCase>& info) { return std::string(info.param.name); });

TEST_F(BattleTest, OnlyTheSixStrongestHeroesSetTheWavePower) {
  for (int i = 0; i < 6; ++i) AddHero(1000, 100);
  // Both waves are drawn from the same seed, so a difference could come from the heroes alone.
  engine::Random::Seed(99);
  auto six = LevelSystem::GetEnemies(12, 5);
  // Two weak heroes more, listed first: the same draws give the same wave.
  game::Profile::Instance()->UserData().heros.insert(game::Profile::Instance()->UserData().heros.begin(), 2,
                                                     game::Profile::Instance()->UserData().heros.front());
  auto& heroes = game::Profile::Instance()->UserData().heros;
  // The two copies keep their damage of 100 and lose their health, which makes them the weakest.
  // Being first in the list, they would change the wave if the first six were taken without
  // sorting.
  heroes[0].Hp = heroes[1].Hp = 10;
  engine::Random::Seed(99);
  auto eight = LevelSystem::GetEnemies(12, 5);
  EXPECT_EQ(six, eight);
}

TEST_F(BattleTest, ANewPlayerWithoutHeroesMeetsOneEmptyEnemyOnLevelOne) {
  auto wave = LevelSystem::GetEnemies(1, 2);
  ASSERT_EQ(wave.size(), 1u);
  EXPECT_EQ(wave[0].HP, 0);
  EXPECT_EQ(wave[0].Damage, 0);
}

TEST_F(BattleTest, PowerSharesSumToTheTotalAndStayInTheBand) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine::Random::Seed(seed);
    // The average share is 250, and the band checked below runs from 80% to 140% of it.
    auto shares = LevelSystem::GetPowerForEveryEnemy(1000, 4);
    ASSERT_EQ(shares.size(), 4u);
    // The last share is what the others leave, so the sum must be exact and not merely close.
    EXPECT_EQ(Sum(shares), 1000);
    for (int s : shares) {
      EXPECT_GE(s, 200);
      EXPECT_LE(s, 350);
    }
  }
}

TEST_F(BattleTest, WithoutASplitInTheBandTheEvenSplitIsUsed) {
  // 3 over 5: every draw makes 1 + 1 + 1 + 1 and leaves -1 for the last, outside the band.
  auto tiny = LevelSystem::GetPowerForEveryEnemy(3, 5);
  // The even split of 3 over 5 is 0, 0, 0, 0 and the remainder 3.
  EXPECT_EQ(Sum(tiny), 3);
  for (int s : tiny) EXPECT_GE(s, 0);
  // 10 over 4: average 2 (band 2..3); the even split gives 2, 2, 2 and the remainder 4.
  auto even = LevelSystem::GetPowerForEveryEnemy(10, 4);
  EXPECT_EQ(Sum(even), 10);
  for (int s : even) EXPECT_GE(s, 0);
  // No enemies means no shares, and no division by zero on the way.
  EXPECT_TRUE(LevelSystem::GetPowerForEveryEnemy(100, 0).empty());
}

// Heroes and power bands at the ends of their range: the sums are wide and saturate, nothing wraps.
struct ExtremeCase {
  const char* name;
  int damage, hp;
  int bandMin, bandMax;
  int atkHpMin, atkHpMax;
};
void PrintTo(const ExtremeCase& c, std::ostream* os) { *os << c.name; }
class ExtremeWave : public BattleTest, public ::testing::WithParamInterface<ExtremeCase> {};

TEST_P(ExtremeWave, SharesStayWithinTheIntRangeAndNeverGoNegative) {
  const ExtremeCase& c = GetParam();
  game::BattleConfig& config = *game::BattleConfig::Instance();
  // The config is shared by the whole process, so it is copied here and put back at the end. The
  // checks between are EXPECTs, which do not leave the test early.
  const game::BattleConfig saved = config;
  for (auto* band : {&config.Level1Power}) *band = {1, c.bandMin, c.bandMax};
  // Each band keeps its own level, so the choice of band by level still works and just the limits
  // change.
  for (auto& band : config.levelPowers) band = {band.level, c.bandMin, c.bandMax};
  for (auto& m : config.meleeRangeConfig) m.min = c.atkHpMin, m.max = c.atkHpMax;
  for (int i = 0; i < 6; ++i) AddHero(c.hp, c.damage);
  for (int level : {1, 3, 4}) {
    SCOPED_TRACE(level);
    for (const auto& e : LevelSystem::GetEnemies(level, 6)) {
      // The sum is widened first: two values near INT_MAX would overflow an int in the check
      // itself.
      EXPECT_GE(static_cast<long long>(e.HP) + e.Damage, 0);
      EXPECT_GE(e.HP, 0);
    }
  }
  config = saved;
}

// Each row pushes one input to the limit and keeps the others ordinary. The lower limits are
// INT_MAX - 1 so that a range remains to draw from.
INSTANTIATE_TEST_SUITE_P(
    Limits, ExtremeWave,
    ::testing::Values(ExtremeCase{"StrongestHeroes", INT_MAX, INT_MAX, 10, 30, 10, 30},
                      ExtremeCase{"HugePowerBand", 1000, 10000, INT_MAX - 1, INT_MAX, 10, 30},
                      ExtremeCase{"HugeAttackToHealthRatio", 1000, 10000, 10, 30, INT_MAX - 1, INT_MAX}),
    [](const ::testing::TestParamInfo<ExtremeCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace battletest
