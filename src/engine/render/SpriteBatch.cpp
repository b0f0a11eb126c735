/*
 * Appends shapes to one list as loose triangles: six vertices for a quad, three for each slice of
 * a fan. Rect passes its corners to Quad, while Quad and Fan build their vertices through Make,
 * which copies the style into each one.
 */
#include "engine/render/SpriteBatch.h"

namespace engine {
namespace {
SpriteVertex Make(const Vec3& p, const Vec2& uv, const Vec2& local, const Vec2& half, const QuadStyle& s) {
  SpriteVertex v;
  v.position = p;
  v.uv = uv;
  v.color = s.color;
  v.shape = {local.x, local.y, half.x, half.y};
  v.params = {s.cornerRadius, static_cast<float>(s.mode), s.grey ? 1.0f : 0.0f, 0};
  v.outline = s.outline;
  return v;
}
}  // namespace

void SpriteBatch::Quad(const Vec3 c[4], const Vec4& uv, const QuadStyle& s) {
  // Measured along the edges, so a quad turned in 3D still gets its true width and height.
  Vec2 half(glm::length(c[3] - c[0]) * 0.5f, glm::length(c[1] - c[0]) * 0.5f);
  SpriteVertex bl = Make(c[0], {uv.x, uv.w}, {-half.x, -half.y}, half, s);
  SpriteVertex tl = Make(c[1], {uv.x, uv.y}, {-half.x, half.y}, half, s);
  SpriteVertex tr = Make(c[2], {uv.z, uv.y}, {half.x, half.y}, half, s);
  SpriteVertex br = Make(c[3], {uv.z, uv.w}, {half.x, -half.y}, half, s);
  vertices.insert(vertices.end(), {bl, tl, tr, bl, tr, br});
}

void SpriteBatch::Rect(float x0, float y0, float x1, float y1, const Vec4& uv, const QuadStyle& s) {
  const Vec3 c[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
  Quad(c, uv, s);
}

void SpriteBatch::Fan(float x0, float y0, float x1, float y1, const Vec2* pts, int count, const Vec4& uv, const QuadStyle& s) {
  Vec2 half((x1 - x0) * 0.5f, (y1 - y0) * 0.5f);
  auto at = [&](Vec2 n) {
    Vec3 p(x0 + n.x * (x1 - x0), y0 + n.y * (y1 - y0), 0);
    // The v axis runs downwards: n.y = 0 is the bottom edge and takes uv.w, n.y = 1 takes uv.y.
    Vec2 t(uv.x + (uv.z - uv.x) * n.x, uv.w + (uv.y - uv.w) * n.y);
    return Make(p, t, {(n.x - 0.5f) * 2 * half.x, (n.y - 0.5f) * 2 * half.y}, half, s);
  };
  SpriteVertex centre = at({0.5f, 0.5f});
  // Five points give four triangles; a closed outline must repeat its first point, and fewer than
  // two points add nothing.
  for (int i = 0; i + 1 < count; ++i) vertices.insert(vertices.end(), {centre, at(pts[i]), at(pts[i + 1])});
}

}  // namespace engine
