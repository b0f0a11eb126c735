/*
 * Hands out projectiles by scanning the kept handles for an idle one and instantiating only when
 * there is none. The same scan drops entries whose bullet is gone, so the list cleans itself as it
 * is used.
 */
#include "game/battle/ProjectilePool.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/battle/IBullet.h"

namespace game {

IBullet* ProjectilePool::Acquire(const engine::Prefab& prefab) {
  for (size_t i = 0; i < entries.size(); ++i) {
    IBullet* b = entries[i].bullet.Get();
    if (!b || b->IsDestroyed()) {
      // Gone with its scene (or destroyed by someone else): forget it.
      entries[i] = entries.back();
      entries.pop_back();
      // The last entry now sits at this index, so it must be looked at again; at index 0 the
      // unsigned wrap is undone by the loop's ++i.
      --i;
      continue;
    }
    // Prefabs match by address, so a copy of a prefab counts as a different one.
    if (entries[i].prefab == &prefab && b->IsIdle()) {
      b->Rearm();
      return b;
    }
  }
  engine::GameObject* g = engine::Instantiate(prefab);
  IBullet* bullet = g->GetComponent<IBullet>();
  if (!bullet) {
    engine::Destroy(g);
    return nullptr;
  }
  bullet->pooled = true;
  // Capacity grows 0, 4, 12, 28, so reallocations soon stop.
  if (entries.capacity() == entries.size()) entries.reserve(entries.size() * 2 + 4);
  entries.push_back({&prefab, engine::Handle<IBullet>(bullet)});
  return bullet;
}

}  // namespace game
