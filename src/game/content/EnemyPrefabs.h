#pragma once
// "Enemies/<EnemyType>" for all eight enemy types: a low-poly sea creature with the battle parts.
namespace content {

void RegisterEnemyPrefabs();

}  // namespace content
