#pragma once
// A shooter's spent projectiles kept for its next shots: a shot reuses an idle one made from the same
// prefab instead of making a new object, so a battle in full fire makes no objects once warmed up.
#include "engine/Object.h"

#include <vector>

namespace engine {
struct Prefab;
}

namespace game {

class IBullet;

class ProjectilePool {
 public:
  // An idle projectile of `prefab` made ready to fire, or a new one; null when the prefab has no IBullet
  // (the object made is then destroyed).
  IBullet* Acquire(const engine::Prefab& prefab);
  size_t Size() const { return entries.size(); }

 private:
  struct Entry {
    const engine::Prefab* prefab = nullptr;
    engine::Handle<IBullet> bullet;
  };
  std::vector<Entry> entries;
};

}  // namespace game
