#pragma once
// Sits on the real camera and poses it each frame, after every late update, from the live virtual camera:
// the enabled shot of highest priority (the latest enabled among equals) on a layer the camera draws.
// When the live shot changes the brain blends position, rotation and lens to it, starting from wherever
// the camera is at that moment, so a change in mid-blend never jumps. Impulses are added on top.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/VirtualCamera.h"

#include <vector>

namespace engine {

class Camera;

class CameraBrain : public Behaviour {
 public:
  float defaultBlendDuration = 1.0f;
  // Blends and shakes run on game time unless this is set.
  bool ignoreTimeScale = false;
  // Whether impulses shake this camera.
  bool listenToImpulses = true;

  VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  // 0 to 1 through the current blend; 1 when not blending.
  float BlendProgress() const;
  // The pose given to the camera last frame, before the shake.
  const CameraState& OutputState() const { return output_; }
  // The shake added to it.
  const Vec3& ShakeOffset() const { return shake_; }

  // Poses the camera for this frame; the camera rig calls it after the late updates.
  void UpdateRig(float delta);

  // Enabled brains, in the order they were enabled. Entries may be missing.
  static const std::vector<Handle<CameraBrain>>& Enabled();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  VirtualCamera* ChooseLive() const;

  Handle<VirtualCamera> live_;
  CameraState output_;
  CameraState blendFrom_;
  Vec3 shake_{0, 0, 0};
  float blendTime_ = 0;
  float blendDuration_ = 0;
  bool blending_ = false;
  bool posed_ = false;  // false until a shot has posed the camera once
  bool warnedNoCamera_ = false;
};

}  // namespace engine
