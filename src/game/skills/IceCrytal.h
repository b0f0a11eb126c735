#pragma once
// The ice crystal the freeze skill puts on a unit: its shards show for `duration` seconds, then it
// breaks and the shards tumble apart to the floor. A broken crystal stays on its unit, hidden, and is
// set going again by the next freeze. The shards fly on their own simple motion rather than as physics
// bodies: switching bodies between held and falling rebuilds them, which would allocate on every freeze.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <vector>

namespace engine {
class Transform;
class ParticleEffect;
}  // namespace engine

namespace game {

class IceCrytal : public engine::Behaviour {
 public:
  float duration = 3;
  engine::Handle<engine::Transform> iceModel;
  std::vector<engine::Handle<engine::Transform>> iceElements;
  engine::Handle<engine::ParticleEffect> breakFx;
  bool isbreaked = false;

  void SetDuration(float _duration) { duration = _duration; }
  void Break();
  // Whole again, shards in place, counting `duration` from now.
  void Restart();
  bool IsShown() const;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Routine IE_Show();
  struct Shard {
    engine::Vec3 restPosition{0, 0, 0};  // where it sits in the whole crystal
    engine::Quat restRotation{1, 0, 0, 0};
    engine::Vec3 velocity{0, 0, 0};  // world units a second while falling
    engine::Vec3 spin{0, 0, 0};      // degrees a second about its own axes
  };
  std::vector<Shard> shards;  // one per iceElements entry
  bool begun = false;
  float fallLeft = 0;  // seconds the broken shards still fall before the crystal hides
};

}  // namespace game
