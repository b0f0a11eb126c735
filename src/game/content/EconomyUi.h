#pragma once
// What shows and hands out coins on a screen: the coin bar, the flying coins that pay a sum into it,
// and the pool of physical coins of the battle.
#include "engine/Math.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {
class CoinManager;
class UICoinBar;
class UICoinCollect;
}  // namespace game

namespace content {

void RegisterEconomyPrefabs();

// The balance in a dark pill with a coin at its left; `coinIcon` receives the icon's rectangle, where
// flying coins land.
game::UICoinBar* BuildCoinBar(engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 position,
                              engine::RectTransform** coinIcon = nullptr);
// Flying coins that start at `spawnAt` (an anchored position at the canvas's centre) and land on
// `target`. Built last on the canvas so the coins fly over everything.
game::UICoinCollect* BuildCoinCollect(engine::Transform* canvas, engine::Vec2 spawnAt, engine::RectTransform* target);
// The battle's physical coins, gathered to `coinPoint`.
game::CoinManager* BuildCoinManager(engine::Transform* coinPoint);

}  // namespace content
