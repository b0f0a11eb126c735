#pragma once
// A billboard: turns its object to face the way the main camera faces.
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

namespace game {

class LookAtCamera3D : public engine::Behaviour {
 public:
  bool activeOnEnable = true;
  bool activeOnStart = true;
  bool isUpdate = true;

  void OnActive() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Transform* c = cam->transform();
    engine::Transform* t = transform();
    const engine::Quat view = c->rotation();
    const engine::Vec3 at = t->position();
    // The turn depends only on the camera's rotation and this object's place: while neither moved and
    // nobody turned it since, it already faces the right way.
    if (faced_ && view == facedView_ && at == facedAt_ && t->rotation() == facedRotation_) return;
    t->LookAt(at + view * engine::math::Forward, view * engine::math::Up);
    faced_ = true;
    facedView_ = view;
    facedAt_ = at;
    facedRotation_ = t->rotation();
  }
  void OnStart() override {
    if (activeOnStart) OnActive();
  }
  void OnEnable() override {
    if (activeOnEnable) OnActive();
  }
  void OnLateUpdate() override {
    if (isUpdate) OnActive();
  }

 private:
  bool faced_ = false;
  engine::Quat facedView_{1, 0, 0, 0};
  engine::Vec3 facedAt_{0, 0, 0};
  engine::Quat facedRotation_{1, 0, 0, 0};
};

}  // namespace game
