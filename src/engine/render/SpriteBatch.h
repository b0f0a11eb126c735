#pragma once
// Textured quads gathered into one vertex list: the canvas and the billboards of the 3D scene (particles,
// shadows, bars, world text) all draw this way, from the UI atlas or a render texture.
#include "engine/Math.h"
#include "engine/render/Atlas.h"

#include <vector>

namespace engine {

enum class SpriteMode { Texture = 0, Glyph = 1 };

struct SpriteVertex {
  Vec3 position{0, 0, 0};
  Vec2 uv{0, 0};
  Color color = Color::White();
  Vec4 shape{0, 0, 0, 0};   // local x, y from the rectangle's centre and its half size (pixels), for rounding
  Vec4 params{0, 0, 0, 0};  // corner radius (pixels), mode, grey (0/1), unused
  Color outline = Color::Clear();
};

struct QuadStyle {
  Color color = Color::White();
  float cornerRadius = 0;  // pixels; 0: square corners
  SpriteMode mode = SpriteMode::Texture;
  bool grey = false;
  Color outline = Color::Clear();
};

class SpriteBatch {
 public:
  // Corners bottom-left, top-left, top-right, bottom-right; uv is (u0, v0, u1, v1) with v0 at the top.
  void Quad(const Vec3 corners[4], const Vec4& uv, const QuadStyle& style);
  // An axis-aligned rectangle in the z=0 plane (screen pixels).
  void Rect(float x0, float y0, float x1, float y1, const Vec4& uv, const QuadStyle& style);
  // A convex fan around the rectangle's centre, `points` given in the rectangle's normalised space
  // (0..1 both ways); used by radial fills.
  void Fan(float x0, float y0, float x1, float y1, const Vec2* points, int count, const Vec4& uv, const QuadStyle& style);
  void Clear() { vertices.clear(); }
  size_t size() const { return vertices.size(); }

  std::vector<SpriteVertex> vertices;  // triangles, three vertices each
};

}  // namespace engine
