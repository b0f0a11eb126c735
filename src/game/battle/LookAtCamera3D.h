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
    transform()->LookAt(transform()->position() + c->forward(), c->up());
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
};

}  // namespace game
