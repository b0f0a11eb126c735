/*
 * Compile-time constants in two matching sets: a layer's index, and the same index as a bit for
 * masks that can be joined with |.
 */
#pragma once
// Scene layer numbers and their one-bit masks. Models shown inside cards and popups go to UI.
namespace foundation {

struct Layers {
  static constexpr int DEFAULT = 0;
  static constexpr int TRANSPARENT_FX = 1;
  static constexpr int IGNORE_RAYCAST = 2;
  static constexpr int WATER = 4;
  static constexpr int UI = 5;
  static constexpr int PLAYER = 6;
  static constexpr int ENEMY = 7;
  static constexpr int BULLET = 8;
  static constexpr int MERGE_ITEM = 9;
  static constexpr int COIN = 10;
  static constexpr int GROUND = 11;
  // The highest index here: 1 << 30 still fits a positive 32-bit int.
  static constexpr int RENDER_TEXTURE = 30;

  static constexpr int DEFAULT_MASK = 1 << DEFAULT;
  static constexpr int TRANSPARENT_FX_MASK = 1 << TRANSPARENT_FX;
  static constexpr int IGNORE_RAYCAST_MASK = 1 << IGNORE_RAYCAST;
  static constexpr int WATER_MASK = 1 << WATER;
  // 1 << 5 is 32. The index and the mask are both plain ints, so the compiler accepts a mix-up: 5
  // used as a mask would select bits 0 and 2, DEFAULT and IGNORE_RAYCAST.
  static constexpr int UI_MASK = 1 << UI;
  static constexpr int PLAYER_MASK = 1 << PLAYER;
  static constexpr int ENEMY_MASK = 1 << ENEMY;
  static constexpr int BULLET_MASK = 1 << BULLET;
  static constexpr int MERGE_ITEM_MASK = 1 << MERGE_ITEM;
  static constexpr int COIN_MASK = 1 << COIN;
  static constexpr int GROUND_MASK = 1 << GROUND;
  static constexpr int RENDER_TEXTURE_MASK = 1 << RENDER_TEXTURE;
};

}  // namespace foundation
