/*
 * Packs rectangles into one picture and paints the built-in sprites into it from distance
 * formulas. Allocate reserves space shelf by shelf, SetPixel writes inside a reserved region, and
 * MarkChanged with TakeChangedRows carries the range of altered rows to whoever uploads them.
 * Generate evaluates a distance and a shade at each pixel centre, turning the first into alpha and
 * the second into luminance. It does not mark rows as changed, so its output relies on an upload
 * of the whole picture.
 */
#include "engine/render/Atlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

Atlas::Atlas(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width * height) * 4, 0) {
  // Transparent white, so a sampled border never darkens an edge.
  for (size_t i = 0; i < pixels_.size(); i += 4) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
}

// Fills shelves left to right and stacks them downwards; space is not given back. In an atlas 256
// wide, 96-pixel sprites take 98 with their borders, so two fit at x 0 and 98, and the third would
// end at 294 and opens a new shelf at y 98.
bool Atlas::Allocate(int w, int h, AtlasRegion& out) {
  const int pad = 1;
  if (w + 2 * pad > width_ || h + 2 * pad > height_) return false;
  if (shelfX_ + w + 2 * pad > width_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  // Has to follow the wrap above, because a new shelf changes the y being tested.
  if (shelfY_ + h + 2 * pad > height_) return false;
  out.x = shelfX_ + pad;
  out.y = shelfY_ + pad;
  out.width = w;
  out.height = h;
  // The uv covers the inner pixels without the border, which keeps neighbouring regions out of the
  // sampled area.
  out.uv = {static_cast<float>(out.x) / width_, static_cast<float>(out.y) / height_,
            static_cast<float>(out.x + w) / width_, static_cast<float>(out.y + h) / height_};
  shelfX_ += w + 2 * pad;
  // The tallest region sets the shelf's height, so the next shelf starts below all of them.
  shelfHeight_ = std::max(shelfHeight_, h + 2 * pad);
  return true;
}

// Writes outside the region are dropped, so a drawing routine may overshoot without touching a
// neighbour. The changed rows are not recorded here; that takes a MarkChanged call.
void Atlas::SetPixel(const AtlasRegion& r, int x, int y, uint8_t lum, uint8_t alpha) {
  if (x < 0 || y < 0 || x >= r.width || y >= r.height) return;
  size_t i = (static_cast<size_t>(r.y + y) * static_cast<size_t>(width_) + static_cast<size_t>(r.x + x)) * 4;
  pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = lum;
  pixels_[i + 3] = alpha;
}

void Atlas::MarkChanged(const AtlasRegion& r) {
  // An empty range (bottom not above top in value) means nothing is pending. Otherwise the range
  // grows to cover both: rows 10 to 20 and then 50 to 60 become 10 to 60, including the untouched
  // rows between.
  if (changedBottom_ <= changedTop_) {
    changedTop_ = r.y;
    changedBottom_ = r.y + r.height;
  } else {
    changedTop_ = std::min(changedTop_, r.y);
    changedBottom_ = std::max(changedBottom_, r.y + r.height);
  }
}

bool Atlas::TakeChangedRows(int& top, int& bottom) {
  if (changedBottom_ <= changedTop_) return false;
  top = changedTop_;
  bottom = changedBottom_;
  // Emptying the range makes the next call return false until something is marked again.
  changedTop_ = changedBottom_ = 0;
  return true;
}

// Unlike SetPixel, this does no range check: x and y must lie inside the region.
uint8_t Atlas::AlphaAt(const AtlasRegion& r, int x, int y) const {
  return pixels_[(static_cast<size_t>(r.y + y) * static_cast<size_t>(width_) + static_cast<size_t>(r.x + x)) * 4 + 3];
}
uint8_t Atlas::LumAt(const AtlasRegion& r, int x, int y) const {
  return pixels_[(static_cast<size_t>(r.y + y) * static_cast<size_t>(width_) + static_cast<size_t>(r.x + x)) * 4];
}

namespace {
// Signed distances in sprite units (the sprite spans -1..1, y up); negative inside.
float Circle(Vec2 p, float r) { return glm::length(p) - r; }
// The half size includes the rounding: the core shrinks by r and the result grows back by r. For
// half 0.5, r 0.1 and p (1, 0), q.x is 0.6 and the distance 0.5, the same as for sharp corners.
float Box(Vec2 p, Vec2 half, float r) {
  Vec2 q = glm::abs(p) - half + Vec2(r);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
  Vec2 pa = p - a, ba = b - a;
  // Clamping the projection gives the stroke round ends. The two ends must differ, or this divides
  // by zero.
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}
// Convex polygon given counter-clockwise.
float Polygon(Vec2 p, const Vec2* v, int n) {
  // Squared distances are compared throughout, so one square root at the end is enough.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Flips the sign for each edge that spans p's height and lies on one chosen side of it. An odd
    // number of flips means p is inside, and the distance becomes negative.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
float Star(Vec2 p, float r, float inner) {
  Vec2 pts[10];
  for (int i = 0; i < 10; ++i) {
    // Ten points, 36 degrees apart from straight up: even ones are tips at r, odd ones inner
    // corners at r * inner.
    float a = math::Pi / 2 + static_cast<float>(i) * math::Pi / 5;
    float rr = (i % 2 == 0) ? r : r * inner;
    pts[i] = {std::cos(a) * rr, std::sin(a) * rr};
  }
  // Star is not convex: union of the inner pentagon and five tip triangles.
  Vec2 pent[5];
  for (int i = 0; i < 5; ++i) pent[i] = pts[2 * i + 1];
  float d = Polygon(p, pent, 5);
  for (int i = 0; i < 5; ++i) {
    // A tip joins its two inner neighbours; for i = 0 those are points 9, 0 and 1, the modulo
    // closing the circle.
    Vec2 tri[3] = {pts[(2 * i + 9) % 10], pts[2 * i], pts[2 * i + 1]};
    d = std::min(d, Polygon(p, tri, 3));
  }
  return d;
}
float Heart(Vec2 p) {
  // Two discs and a triangle.
  float a = Circle(p - Vec2(-0.36f, 0.28f), 0.42f);
  // Taking the smallest distance joins the parts into one outline, as in the other composite
  // sprites below.
  float b = Circle(p - Vec2(0.36f, 0.28f), 0.42f);
  Vec2 tri[3] = {{-0.76f, 0.16f}, {0.0f, -0.86f}, {0.76f, 0.16f}};
  return std::min({a, b, Polygon(p, tri, 3)});
}
float Gear(Vec2 p) {
  float r = glm::length(p);
  float a = std::atan2(p.y, p.x);
  // The cosine peaks eight times per turn, once per tooth. The clamp on the next line flattens
  // tips and gaps, so the outer radius runs between 0.68 and 0.88.
  float teeth = 0.5f + 0.5f * std::cos(a * 8);
  float outer = r - (0.68f + 0.2f * std::clamp(teeth * 2.2f - 0.6f, 0.0f, 1.0f));
  // The maximum with a negated circle cuts out the hub hole of radius 0.28. The factor 0.8 leaves
  // the zero line where it is and only widens the soft edge.
  return std::max(outer * 0.8f, -(r - 0.28f));
}
float Lock(Vec2 p) {
  float body = Box(p - Vec2(0, -0.3f), {0.7f, 0.55f}, 0.12f);
  // The absolute value turns a circle into a band: radius 0.42 with 0.12 to each side spans 0.30
  // to 0.54.
  float ring = std::fabs(Circle(p - Vec2(0, 0.25f), 0.42f)) - 0.12f;
  ring = std::max(ring, -(p.y - 0.25f));  // only the upper half
  float hole = std::min(Circle(p - Vec2(0, -0.22f), 0.14f), Box(p - Vec2(0, -0.42f), {0.06f, 0.18f}, 0.0f));
  return std::max(std::min(body, ring), -hole);
}
float Play(Vec2 p) {
  Vec2 tri[3] = {{-0.5f, -0.7f}, {0.75f, 0.0f}, {-0.5f, 0.7f}};
  // Subtracting a constant grows the triangle by that much and rounds its corners.
  return Polygon(p, tri, 3) - 0.06f;
}
float Video(Vec2 p) {
  float body = Box(p - Vec2(-0.2f, 0), {0.6f, 0.45f}, 0.14f);
  Vec2 tri[3] = {{0.35f, 0.0f}, {0.9f, -0.4f}, {0.9f, 0.4f}};
  return std::min(body, Polygon(p, tri, 3) - 0.03f);
}
float Back(Vec2 p) {
  float shaft = Segment(p, {-0.45f, 0}, {0.7f, 0}, 0.13f);
  float head1 = Segment(p, {-0.65f, 0}, {-0.1f, 0.55f}, 0.13f);
  float head2 = Segment(p, {-0.65f, 0}, {-0.1f, -0.55f}, 0.13f);
  return std::min({shaft, head1, head2});
}
float Sword(Vec2 p) {
  // Drawn along the diagonal: blade up-right, grip down-left.
  Vec2 d = glm::normalize(Vec2(1, 1)), n(-d.y, d.x);
  // q is p in the sword's own frame, x along the blade and y across it, so the parts below can be
  // laid out level.
  Vec2 q(glm::dot(p, d), glm::dot(p, n));
  Vec2 blade[4] = {{-0.25f, -0.1f}, {0.7f, -0.1f}, {0.92f, 0.0f}, {0.7f, 0.1f}};
  Vec2 bladeCcw[5] = {{-0.25f, -0.1f}, {0.7f, -0.1f}, {0.92f, 0.0f}, {0.7f, 0.1f}, {-0.25f, 0.1f}};
  (void)blade;
  float b = Polygon(q, bladeCcw, 5);
  float guard = Box(q - Vec2(-0.3f, 0), {0.06f, 0.32f}, 0.04f);
  float grip = Box(q - Vec2(-0.55f, 0), {0.22f, 0.07f}, 0.04f);
  float pommel = Circle(q - Vec2(-0.8f, 0), 0.1f);
  return std::min({b, guard, grip, pommel});
}

float Drop(Vec2 p) {
  // A round bottom drawn up into a point.
  float ball = Circle(p - Vec2(0, -0.28f), 0.58f);
  Vec2 tip[3] = {{-0.5f, -0.05f}, {0.5f, -0.05f}, {0.0f, 0.92f}};
  return std::min(ball, Polygon(p, tip, 3) - 0.02f);
}
float Snowflake(Vec2 p) {
  // Three crossing bars with two small barbs on each of the six arms.
  float d = 1e9f;
  for (int i = 0; i < 6; ++i) {
    // Arms are 60 degrees apart, starting straight up. The barbs leave each arm at 45 degrees,
    // since dir and n are perpendicular and of equal length.
    float a = static_cast<float>(i) * math::Pi / 3 + math::Pi / 2;
    Vec2 dir(std::cos(a), std::sin(a)), n(-dir.y, dir.x);
    d = std::min(d, Segment(p, {0, 0}, dir * 0.86f, 0.09f));
    Vec2 root = dir * 0.5f;
    d = std::min(d, Segment(p, root, root + (dir + n) * 0.22f, 0.07f));
    d = std::min(d, Segment(p, root, root + (dir - n) * 0.22f, 0.07f));
  }
  return std::min(d, Circle(p, 0.16f));
}
float Tentacle(Vec2 p) {
  // A thick arm rising from the bottom that thins as it curls over to the right.
  auto at = [](float t) {
    // The first half of t is a straight rise, the second a 270 degree clockwise arc. Both give
    // (-0.05, 0.15) at t = 0.5, so changing one means matching the other or the arm breaks.
    if (t < 0.5f) return Vec2(-0.15f, -0.9f) + (Vec2(-0.05f, 0.15f) - Vec2(-0.15f, -0.9f)) * (t * 2);
    float a = math::Pi - 1.5f * math::Pi * (t - 0.5f) * 2;
    return Vec2(0.3f, 0.15f) + Vec2(std::cos(a), std::sin(a)) * 0.35f;
  };
  float d = 1e9f;
  const int steps = 24;
  for (int i = 0; i < steps; ++i) {
    float t0 = static_cast<float>(i) / steps, t1 = static_cast<float>(i + 1) / steps;
    // The radius shrinks from about 0.2 at the base to 0.06 at the tip.
    d = std::min(d, Segment(p, at(t0), at(t1), 0.21f - 0.15f * t1));
  }
  return d;
}

// A hand pointing up with its index finger: palm, folded fingers, thumb and a cuff.
float Hand(Vec2 p) {
  float finger = Segment(p, {-0.14f, 0.0f}, {-0.14f, 0.74f}, 0.17f);
  float palm = Box(p - Vec2(0.1f, -0.3f), {0.4f, 0.33f}, 0.2f);
  float folded = std::min({Circle(p - Vec2(0.16f, 0.02f), 0.15f), Circle(p - Vec2(0.36f, -0.02f), 0.14f),
                           Circle(p - Vec2(0.52f, -0.1f), 0.12f)});
  float thumb = Segment(p, {-0.26f, -0.4f}, {-0.52f, -0.06f}, 0.13f);
  float cuff = Box(p - Vec2(0.1f, -0.8f), {0.36f, 0.13f}, 0.05f);
  return std::min({finger, palm, folded, thumb, cuff});
}
// Dark outline, light skin, a darker cuff: readable on any background whatever the tint.
float HandShade(Vec2 p) {
  // The dark band reaches 0.08 inside the edge, just under 4 pixels at a half size of 48. Points
  // outside are dark too, so the blended edge pixels show no light fringe.
  if (Hand(p) > -0.08f) return 0.12f;
  if (p.y < -0.66f) return 0.55f;
  // The creases between the folded fingers and the palm.
  float crease = std::min(Segment(p, {0.02f, -0.1f}, {0.62f, -0.2f}, 0.025f), Segment(p, {0.27f, 0.1f}, {0.27f, -0.1f}, 0.02f));
  return crease < 0 ? 0.45f : 1.0f;
}

// One row of the sprite table: the key in the output map and the two functions sampled per pixel.
struct Shape {
  const char* name;
  std::function<float(Vec2)> distance;
  std::function<float(Vec2)> shade;  // lightness 0..1 inside
};

}  // namespace

// Kept by hand beside the table in Generate: a sprite added there has to be added here as well.
const std::vector<std::string>& Sprites::Names() {
  static const std::vector<std::string> names = {"circle", "rounded", "coin",  "star", "lock", "play",      "video",    "gear",
                                                 "back",   "heart",   "sword", "drop", "snowflake", "tentacle", "hand",  "handDown",
                                                 "white",  "soft"};
  return names;
}

// Stops at the first sprite that does not fit and returns false; sprites already drawn stay in
// both the atlas and the map.
bool Sprites::Generate(Atlas& atlas, std::map<std::string, AtlasRegion, std::less<>>& out) {
  auto full = [](Vec2) { return 1.0f; };
  const Shape shapes[] = {
      {"circle", [](Vec2 p) { return Circle(p, 0.96f); }, full},
      {"rounded", [](Vec2 p) { return Box(p, {0.96f, 0.96f}, 0.4f); }, full},
      {"coin", [](Vec2 p) { return Circle(p, 0.94f); },
       [](Vec2 p) {
         float r = glm::length(p);
         float rim = (r > 0.72f && r < 0.8f) ? 0.72f : 1.0f;
         // Brightens towards the upper left, where x is low and y high, within 0.76 to 1.
         float shine = 0.88f + 0.12f * std::clamp(-(p.x - p.y) * 0.7f, -1.0f, 1.0f);
         float mark = Box(p, {0.12f, 0.38f}, 0.06f) < 0 ? 0.8f : 1.0f;
         return rim * shine * mark;
       }},
      {"star", [](Vec2 p) { return Star(p - Vec2(0, -0.06f), 0.98f, 0.45f); }, full},
      {"lock", Lock, full},
      {"play", Play, full},
      {"video", Video, full},
      {"gear", Gear, full},
      {"back", Back, full},
      {"heart", Heart, full},
      {"sword", Sword, full},
      {"drop", Drop, full},
      {"snowflake", Snowflake, full},
      {"tentacle", Tentacle, full},
      {"hand", Hand, HandShade},
      {"handDown", [](Vec2 p) { return Hand({p.x, -p.y}); }, [](Vec2 p) { return HandShade({p.x, -p.y}); }},
  };
  const float half = Size * 0.5f;
  for (const Shape& s : shapes) {
    AtlasRegion r;
    if (!atlas.Allocate(Size, Size, r)) return false;
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x) {
        // Samples at pixel centres and flips y, because rows run down while sprite space runs up.
        // With 96 pixels, x = 0 maps to -0.99 and y = 0 to 0.99.
        Vec2 p((static_cast<float>(x) + 0.5f - half) / half, (half - static_cast<float>(y) - 0.5f) / half);
        float d = s.distance(p) * half;  // pixels
        // Gives a one-pixel soft edge: half a pixel inside is opaque, on the outline alpha is 0.5,
        // half a pixel outside is clear.
        float a = std::clamp(0.5f - d, 0.0f, 1.0f);
        float l = std::clamp(s.shade(p), 0.0f, 1.0f);
        atlas.SetPixel(r, x, y, static_cast<uint8_t>(l * 255 + 0.5f), static_cast<uint8_t>(a * 255 + 0.5f));
      }
    out[s.name] = r;
  }
  AtlasRegion white;
  if (!atlas.Allocate(4, 4, white)) return false;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) atlas.SetPixel(white, x, y, 255, 255);
  // Sample the middle of the white patch only, so filtering never reaches the border.
  white.uv = {(white.x + 1.5f) / atlas.width(), (white.y + 1.5f) / atlas.height(), (white.x + 2.5f) / atlas.width(),
              (white.y + 2.5f) / atlas.height()};
  out["white"] = white;
  AtlasRegion soft;
  if (!atlas.Allocate(64, 64, soft)) return false;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float dx = (static_cast<float>(x) + 0.5f - 32) / 32, dy = (static_cast<float>(y) + 0.5f - 32) / 32;
      float r2 = dx * dx + dy * dy;
      // Falls smoothly to zero at the rim; halfway out r2 is 0.25 and alpha 0.5625, stored as 143.
      float a = r2 >= 1 ? 0 : std::pow(1 - r2, 2.0f);
      atlas.SetPixel(soft, x, y, 255, static_cast<uint8_t>(a * 255 + 0.5f));
    }
  out["soft"] = soft;
  return true;
}

}  // namespace engine
