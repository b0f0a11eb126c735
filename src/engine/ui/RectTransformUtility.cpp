/*
 * Converts between screen pixels and a rectangle's own plane. The way in casts a ray through the
 * screen point, straight along z without a camera, and solves for the hit in the rectangle's axes.
 * The containment test builds on that, so a point that cannot be converted counts as outside.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {
namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

bool RectTransformUtility::ScreenPointToLocalPoint(const RectTransform* rect, Vec2 screen, Vec2& local, const Camera* camera) {
  if (!rect) return false;
  Ray ray;
  if (camera) {
    ray = camera->ScreenPointToRay(screen);
  } else {
    ray.origin = {screen.x, screen.y, 0};
    ray.direction = {0, 0, 1};
  }
  // Intersect the ray with the rectangle's plane, then take the hit into local space.
  const Mat4& m = rect->localToWorldMatrix();
  Vec3 origin(m[3]);
  Vec3 normal = glm::cross(Vec3(m[0]), Vec3(m[1]));
  float denom = glm::dot(normal, ray.direction);
  // The negated comparison also rejects a NaN, which would pass a plain "too small" test.
  if (!(std::fabs(denom) > 1e-12f)) return false;
  float t = glm::dot(origin - ray.origin, normal) / denom;
  Vec3 d = ray.GetPoint(t) - origin;
  // Solve origin + x*ax + y*ay = hit in the plane (a z scale of 0 does not matter here).
  Vec3 ax(m[0]), ay(m[1]);
  float a = glm::dot(ax, ax), b = glm::dot(ax, ay), c = glm::dot(ay, ay);
  float det = a * c - b * b;
  if (!(std::fabs(det) > 1e-20f)) return false;
  float px = glm::dot(ax, d), py = glm::dot(ay, d);
  // Cramer's rule on the two dot products, so skewed axes work too. With ax = (2,0,0), ay =
  // (0,4,0) and d = (6,8,0): det = 64, px = 12, py = 32, giving (3, 2).
  Vec2 result((c * px - b * py) / det, (a * py - b * px) / det);
  if (!Finite(result)) return false;
  // Written only on success, so a false return leaves the caller's value untouched.
  local = result;
  return true;
}

Vec2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform* rect, Vec2 local, const Camera* camera) {
  if (!rect) return {0, 0};
  Vec3 world = rect->TransformPoint({local.x, local.y, 0});
  if (camera) {
    Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  return {world.x, world.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* camera) {
  Vec2 local;
  return ScreenPointToLocalPoint(rect, screen, local, camera) && rect->rect().Contains(local);
}

float RectTransformUtility::ScaleFactorOf(const Transform* t) {
  const Canvas* c = Canvas::RootOf(t);
  return c ? c->scaleFactor() : 1.0f;
}

}  // namespace engine
