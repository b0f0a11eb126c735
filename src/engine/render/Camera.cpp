/*
 * Keeps a list of the cameras that exist and converts between world space and screen pixels.
 * Constructor and destructor maintain the list, which main() searches. The screen rectangle is
 * static and shared, so setting it affects every conversion; the view, projection and aspect
 * methods feed both ScreenPointToRay and WorldToScreenPoint, which keeps the two consistent.
 */
#include "engine/render/Camera.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

std::vector<Camera*>& Camera::All() {
  // A function-local static exists before the first camera registers, whatever the initialisation
  // order. The pointers do not own the cameras.
  static std::vector<Camera*> cameras;
  return cameras;
}

Camera::Camera() { All().push_back(this); }
Camera::~Camera() { std::erase(All(), this); }

Camera* Camera::main() {
  Camera* found = nullptr;
  for (Camera* c : All()) {
    if (!c->IsLive() || c->gameObject()->tag() != "MainCamera") continue;
    // An object answers with its first camera only.
    if (c->gameObject()->GetComponent<Camera>() != c) continue;
    // The list is in construction order, so scene order has to be compared to pick the earliest.
    if (!found || World::Get().InSceneOrder(c->gameObject(), found->gameObject())) found = c;
  }
  return found;
}

Vec2 Camera::ScreenSize() { return screenSize_; }
void Camera::SetScreenSize(Vec2 size) { SetScreenRect({0, 0}, size, size); }
void Camera::SetScreenRect(Vec2 origin, Vec2 size, Vec2 display) {
  screenOrigin_ = origin;
  screenSize_ = size;
  displaySize_ = display;
}

float Camera::Aspect() const {
  // A render texture is measured whole, without the viewport. An empty height yields 1 instead of
  // a division by zero.
  if (!targetTexture.empty()) return targetTextureSize.y > 0 ? targetTextureSize.x / targetTextureSize.y : 1.0f;
  Vec2 s = screenSize_;
  float w = s.x * viewport.z, h = s.y * viewport.w;
  return h > 0 ? w / h : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  // Scenes are authored with +X on the right of a camera that looks along its +Z (a left-handed view).
  // glm's lookAt is right-handed, so it would put +X on the left: mirror X in view space.
  Vec3 pos = transform()->position();
  Quat rot = transform()->rotation();
  Vec3 f = rot * Vec3(0, 0, 1);
  Vec3 u = rot * Vec3(0, 1, 0);
  // The mirror also reverses the winding of triangles on screen, which face culling has to match.
  return glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)) * glm::lookAt(pos, pos + f, u);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    // orthographicSize is half the visible height: 5 shows 10 units from bottom to top.
    float h = orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspective(fieldOfView * math::Deg2Rad, aspect, nearClip, farClip);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  Vec2 size = screenSize_;
  float vx = size.x * viewport.x, vy = size.y * viewport.y, vw = size.x * viewport.z, vh = size.y * viewport.w;
  // Maps the viewport to -1..1: at 1080 wide with a full viewport, 540 gives 0. An empty viewport
  // falls back to the centre.
  float ndcX = vw > 0 ? ((screen.x - vx) / vw) * 2 - 1 : 0;
  float ndcY = vh > 0 ? ((screen.y - vy) / vh) * 2 - 1 : 0;
  Mat4 inv = glm::inverse(ProjectionMatrix(Aspect()) * ViewMatrix());
  Vec4 nearP = inv * Vec4(ndcX, ndcY, -1, 1);
  Vec4 farP = inv * Vec4(ndcX, ndcY, 1, 1);
  // Dividing by w undoes the perspective. The ray starts at the unprojected first point, not at
  // the camera's position.
  Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
  return {a, glm::normalize(b - a)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec2 size = screenSize_;
  Vec4 clip = ProjectionMatrix(Aspect()) * ViewMatrix() * Vec4(world, 1);
  // Uses the plain rotation without the view's mirror, so z is positive in front of the camera.
  Vec3 camSpace = glm::inverse(transform()->rotation()) * (world - transform()->position());
  // With a perspective projection w is zero in the camera's own plane, where no pixel position
  // exists. Points behind the camera do get one, so callers should check the sign of z.
  if (clip.w == 0) return {0, 0, camSpace.z};
  Vec3 ndc = Vec3(clip) / clip.w;
  float vx = size.x * viewport.x, vy = size.y * viewport.y, vw = size.x * viewport.z, vh = size.y * viewport.w;
  return {vx + (ndc.x + 1) * 0.5f * vw, vy + (ndc.y + 1) * 0.5f * vh, camSpace.z};
}

}  // namespace engine
