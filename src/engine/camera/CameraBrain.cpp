/*
 * Picks the live virtual camera, blends output_ towards its state and writes the result to the
 * real camera. UpdateRig does this once per call: choose the shot, start a blend or cut if it
 * changed, advance the blend, then add the shake. Brains list themselves in a shared registry
 * while enabled, which is how the camera rig finds them.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/camera/CameraImpulses.h"
#include "engine/camera/CameraRigSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
float EaseInOut(float t) {
  t = math::Clamp01(t);
  return t * t * (3 - 2 * t);
}
std::vector<Handle<CameraBrain>>& Registry() {
  static std::vector<Handle<CameraBrain>> brains;
  return brains;
}
}  // namespace

void CameraBrain::OnCreate() { CameraRigSystem::Ensure(); }

const std::vector<Handle<CameraBrain>>& CameraBrain::Enabled() {
  // Entries whose brain is gone are dropped on each call. The reference is to the live registry,
  // so enabling or disabling a brain while looping over it changes the list underfoot.
  auto& r = Registry();
  std::erase_if(r, [](const Handle<CameraBrain>& h) { return h.IsMissing(); });
  return r;
}

void CameraBrain::OnEnable() {
  auto& r = Registry();
  // Taking out its own entry first keeps a brain from being listed twice and puts a re-enabled one
  // last.
  std::erase_if(r, [this](const Handle<CameraBrain>& h) { return h.IsMissing() || h.Get() == this; });
  r.emplace_back(this);
}

void CameraBrain::OnDisable() {
  std::erase_if(Registry(), [this](const Handle<CameraBrain>& h) { return h.IsMissing() || h.Get() == this; });
}

float CameraBrain::BlendProgress() const {
  if (!blending_ || blendDuration_ <= 0) return 1;
  return math::Clamp01(blendTime_ / blendDuration_);
}

VirtualCamera* CameraBrain::ChooseLive() const {
  const Camera* camera = GetComponent<Camera>();
  uint32_t mask = camera ? camera->cullingMask : 0xffffffffu;
  VirtualCamera* best = nullptr;
  for (const Handle<VirtualCamera>& h : VirtualCamera::Enabled()) {
    VirtualCamera* v = h.Get();
    if (!v || !v->IsLive()) continue;
    int layer = v->gameObject()->layer();
    // The mask has 32 bits, so a layer outside 0 to 31 is not filtered; the range check also keeps
    // the shift valid.
    if (layer >= 0 && layer < 32 && !(mask & (1u << layer))) continue;
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->enableStamp() > best->enableStamp()))
      best = v;
  }
  return best;
}

void CameraBrain::UpdateRig(float delta) {
  Camera* camera = GetComponent<Camera>();
  if (!camera) {
    if (!warnedNoCamera_) Log::Errorf("CameraBrain on \"{}\" has no Camera beside it", name());
    warnedNoCamera_ = true;
    return;
  }
  VirtualCamera* next = ChooseLive();
  if (next && next != live_.Get()) {
    // A negative blendInDuration means the brain's default; 0 is a cut.
    float duration = next->blendInDuration >= 0 ? next->blendInDuration : defaultBlendDuration;
    // The first shot, or a cut, poses the camera at once.
    if (posed_ && duration > 0) {
      // output_ leaves out the shake, so a blend never starts from a shaken pose.
      blendFrom_ = output_;
      blendTime_ = 0;
      blendDuration_ = duration;
      blending_ = true;
    } else {
      blending_ = false;
    }
    live_ = next;
  } else if (!next) {
    // output_ is kept, so the next shot blends from where the camera was left, even if it is the
    // same shot again.
    live_.Reset();
  }

  if (VirtualCamera* v = live_.Get()) {
    // Read afresh on each update, so a blend follows a shot that is itself moving.
    CameraState target = v->State();
    if (blending_) {
      blendTime_ += delta;
      if (blendTime_ >= blendDuration_) {
        blending_ = false;
        output_ = target;
      } else {
        // A quarter of the way through, the eased weight is 0.0625 * 2.5, about 0.16.
        output_ = Blend(blendFrom_, target, EaseInOut(blendTime_ / blendDuration_));
      }
    } else {
      output_ = target;
    }
    posed_ = true;
  } else if (!posed_) {
    // No shot yet: the camera keeps its own pose, which is what a later blend starts from.
    Transform* t = transform();
    output_.position = t->position();
    output_.rotation = t->rotation();
    output_.fieldOfView = camera->fieldOfView;
    output_.orthographicSize = camera->orthographicSize;
    posed_ = true;
  }
  // With no live shot the camera stays where the last one left it.

  shake_ = listenToImpulses ? CameraImpulses::Displacement(output_.position) : Vec3(0);
  // The shake goes on the transform only; adding it to output_ would pile it up from frame to
  // frame.
  transform()->SetPositionAndRotation(output_.position + shake_, output_.rotation);
  camera->fieldOfView = output_.fieldOfView;
  camera->orthographicSize = output_.orthographicSize;
}

}  // namespace engine
