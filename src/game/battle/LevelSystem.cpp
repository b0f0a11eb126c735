/*
 * Sizes a wave to the player: the powers of up to MAX_HERO of the strongest heroes, each scaled by
 * the level's rate, are summed into one budget. GetPowerForEveryEnemy cuts that budget into
 * shares, and GetEnemies turns each share into an enemy whose HP and damage add up to it. The
 * number of enemies also settles their size and whether they may be ranged.
 */
#include "game/battle/LevelSystem.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/Level.h"
#include "game/data/BattleConfig.h"
#include "game/data/Profile.h"

#include <algorithm>

namespace game {

std::vector<EnemyData> LevelSystem::GetEnemies(int level, int slotEnemyCount) {
  // A copy, so the sort below leaves the profile's own hero order as it is.
  std::vector<HeroType> heroes = Profile::Instance()->UserData().heros;
  const int heroCount = std::min(static_cast<int>(heroes.size()), MAX_HERO);
  std::stable_sort(heroes.begin(), heroes.end(), [](const HeroType& a, const HeroType& b) { return a.Power() > b.Power(); });
  const BattleConfig& config = *BattleConfig::Instance();
  // Summed wide and saturated: extreme heroes or power bands must not wrap into a negative wave.
  long long sumPower = 0;
  for (int i = 0; i < heroCount; ++i) {
    int power = heroes[static_cast<size_t>(i)].Power();
    engine::Log::Info("hero power: " + std::to_string(power));
    float rate = config.GetPowerRate(level);
    sumPower += engine::math::RoundToInt(static_cast<double>(rate) * power);
  }
  const int totalPower = engine::math::SaturateToInt(sumPower);
  // Level 1 and every fifth level have a single enemy. Level 7 with 4 heroes and 3 slots gives 3
  // enemies; with no heroes it gives an empty wave.
  const int enemyNumber = (level == 1 || level % 5 == 0) ? 1 : std::min(heroCount, slotEnemyCount);
  std::vector<int> shares = GetPowerForEveryEnemy(totalPower, enemyNumber);
  std::vector<EnemyData> enemies;
  enemies.reserve(static_cast<size_t>(std::max(0, enemyNumber)));
  for (int i = 0; i < enemyNumber; ++i) {
    EnemyData e;
    if (enemyNumber == 1) {
      e.Size = EnemySize::Big;
      e.Range = false;
    } else if (enemyNumber == 2) {
      e.Size = EnemySize::Large;
      e.Range = false;
    } else {
      e.Size = EnemySize::Small;
      e.Range = engine::Random::value() < config.GetRangeRate();
    }
    e.Type = battle::Level::GetRandomEnemyType(e.Range);
    int share = shares[static_cast<size_t>(i)];
    // The rate is damage per point of HP: a share of 300 at rate 2 gives 300 / 3 = 100 HP, and
    // damage takes the remaining 200, so rounding loses nothing.
    e.HP = engine::math::RoundToInt(static_cast<double>(share) / (static_cast<double>(config.GetATkHpRate(e.Range)) + 1.0));
    e.Damage = engine::math::SaturateToInt(static_cast<long long>(share) - e.HP);
    enemies.push_back(e);
  }
  return enemies;
}

std::vector<int> LevelSystem::GetPowerForEveryEnemy(int totalPower, int enemyNumber) {
  std::vector<int> result;
  if (enemyNumber <= 0) return result;
  result.assign(static_cast<size_t>(enemyNumber), 0);
  const int average = engine::math::RoundToInt(static_cast<double>(totalPower) / enemyNumber);
  const int low = engine::math::RoundToInt(average * 0.8);
  const int high = engine::math::RoundToInt(average * 1.4);
  for (int attempt = 0; attempt < RANDOM_POWER_INTERACTION_MAX; ++attempt) {
    long long sum = 0;
    for (int i = 0; i < enemyNumber - 1; ++i) {
      float u = engine::Random::Range(0.8f, 1.4f);
      result[static_cast<size_t>(i)] = engine::math::RoundToInt(static_cast<double>(u) * average);
      sum += result[static_cast<size_t>(i)];
    }
    // The last share takes what the others left, which keeps the sum exact. For 1000 over 4 the
    // average is 250 and the band 200 to 350: draws of 225, 250 and 300 leave 225 and pass, while
    // three of 325 leave 25 and are drawn again.
    result.back() = engine::math::SaturateToInt(totalPower - sum);
    if (low <= result.back() && result.back() <= high) return result;
  }
  // No draw landed in the band: the even split, the remainder on the last, rather than a share
  // outside the band (or below zero).
  long long even = average;
  // A total of 4 over 6 rounds to an average of 1, and five of those would leave -1, so even
  // becomes 0 and the last enemy takes all 4.
  if (totalPower - even * (enemyNumber - 1) < 0) even = totalPower / enemyNumber;  // tiny totals: never below zero
  std::fill(result.begin(), result.end(), static_cast<int>(even));
  result.back() = engine::math::SaturateToInt(totalPower - even * (enemyNumber - 1));
  return result;
}

}  // namespace game
