#pragma once
// The enemies: sea junk come alive. Six kinds of foot soldier and two bosses (a giant milk carton and a
// giant soda can, bigger and crowned). Low-poly, readable from the battle camera, each under 600 triangles.
#include "engine/GameObject.h"
#include "game/data/LevelTypes.h"

#include <array>

namespace content {

inline constexpr std::array<game::EnemyType, 8> kAllEnemyTypes = {
    game::EnemyType::Enemy01, game::EnemyType::Enemy02, game::EnemyType::Enemy03,  game::EnemyType::Enemy04,
    game::EnemyType::Enemy05, game::EnemyType::Enemy06, game::EnemyType::BossMilk, game::EnemyType::BossCoca};

// Adds the enemy's parts under `root`, feet on y = 0, facing +Z: "Body" (with the face), "Head" (bosses and
// the can gunner), "HandL"/"HandR" pivoting at the shoulders, "LegL"/"LegR" pivoting at the hips. The body
// casts the blob shadow. Meshes are built once per type and shared by every copy.
void BuildEnemyModel(engine::GameObject& root, game::EnemyType type);

// Height of the model's top above its feet, before any size scale (for health bars and hit numbers).
float EnemyModelHeight(game::EnemyType type);
// Half the width of its body (and head) above the ground, arms left out, in model units.
float EnemyModelRadius(game::EnemyType type);

}  // namespace content
