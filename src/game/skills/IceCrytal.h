#pragma once
// The ice crystal the freeze skill puts on a unit: its shards show for `duration` seconds, then it
// breaks; its pieces are bodies that fall apart. A broken crystal stays on its unit, hidden, and is
// set going again by the next freeze.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <vector>

namespace engine {
class Transform;
class Rigidbody;
class ParticleEffect;
}  // namespace engine

namespace game {

class IceCrytal : public engine::Behaviour {
 public:
  float duration = 3;
  engine::Handle<engine::Transform> iceModel;
  std::vector<engine::Handle<engine::Rigidbody>> iceElements;
  engine::Handle<engine::ParticleEffect> breakFx;
  bool isbreaked = false;

  void SetDuration(float _duration) { duration = _duration; }
  void Break();
  // Whole again, shards in place, counting `duration` from now.
  void Restart();
  bool IsShown() const;

  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Routine IE_Show();
  struct Rest {
    engine::Vec3 position;
    engine::Quat rotation;
  };
  std::vector<Rest> rests;  // where each piece sits in the whole crystal
  bool begun = false;
};

}  // namespace game
