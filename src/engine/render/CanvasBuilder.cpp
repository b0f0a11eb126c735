#include "engine/render/CanvasBuilder.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiResources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
Color WithAlpha(Color c, float a) {
  c.a *= a;
  return c;
}

// Point on the boundary of the square -1..1 in the direction of `angle`.
Vec2 SquarePoint(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  float t = 1.0f / std::max(std::fabs(c), std::fabs(s));
  return {c * t, s * t};
}
}  // namespace

int RadialFillPoints(float fillAmount, int origin, bool clockwise, Vec2 out[8]) {
  float fill = math::Clamp01(fillAmount);
  if (fill <= 0) return 0;
  const float starts[4] = {-math::Pi / 2, 0, math::Pi / 2, math::Pi};
  float start = starts[std::clamp(origin, 0, 3)];
  float dir = clockwise ? -1.0f : 1.0f;
  float sweep = fill * 2 * math::Pi;
  int n = 0;
  out[n++] = SquarePoint(start);
  // The corners crossed on the way keep the filled shape square.
  const float cornerAngles[4] = {math::Pi / 4, 3 * math::Pi / 4, 5 * math::Pi / 4, 7 * math::Pi / 4};
  float crossed[4];
  int c = 0;
  for (float corner : cornerAngles) {
    float d = dir > 0 ? corner - start : start - corner;
    d = std::fmod(d + 4 * math::Pi, 2 * math::Pi);
    if (d > 1e-5f && d < sweep - 1e-5f) crossed[c++] = d;
  }
  for (int i = 1; i < c; ++i)
    for (int j = i; j > 0 && crossed[j - 1] > crossed[j]; --j) std::swap(crossed[j - 1], crossed[j]);
  for (int i = 0; i < c; ++i) out[n++] = SquarePoint(start + dir * crossed[i]);
  out[n++] = SquarePoint(start + dir * sweep);
  for (int i = 0; i < n; ++i) out[i] = out[i] * 0.5f + Vec2(0.5f);
  return n;
}

void CanvasBuilder::Clear() {
  batch_.Clear();
  commands_.clear();
  occluders_.clear();
  pendingFirst_ = 0;
  pendingFlat_ = false;
}

void CanvasBuilder::EmitSprites() {
  uint32_t end = static_cast<uint32_t>(batch_.size());
  if (end > pendingFirst_) {
    if (!commands_.empty() && commands_.back().kind == UiCommand::Kind::Sprites && commands_.back().flat == pendingFlat_ &&
        commands_.back().first + commands_.back().count == pendingFirst_) {
      commands_.back().count += end - pendingFirst_;
    } else {
      commands_.push_back({UiCommand::Kind::Sprites, pendingFirst_, end - pendingFirst_, nullptr, nullptr, 1, pendingFlat_});
    }
  }
  pendingFirst_ = end;
}

void CanvasBuilder::BeginQuads(bool flat) {
  if (flat != pendingFlat_) {
    EmitSprites();
    pendingFlat_ = flat;
  }
}

void CanvasBuilder::Build() {
  Clear();
  canvases_.clear();
  World::Get().VisitActive([&](GameObject* g) {
    found_.clear();
    g->GetComponents<Canvas>(found_);
    for (Canvas* c : found_)
      if (c->IsLive()) canvases_.push_back(c);
    return true;
  });
  Build(canvases_);
}

void CanvasBuilder::Build(std::vector<Canvas*>& canvases) {
  Clear();
  // Insertion sort: stable, and no temporary buffer each frame.
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t j = i; j > 0 && canvases[j]->sortingOrder < canvases[j - 1]->sortingOrder; --j) std::swap(canvases[j], canvases[j - 1]);
  for (Canvas* c : canvases) BuildCanvas(c->gameObject());
}

void CanvasBuilder::BuildCanvas(GameObject* canvasObject) {
  // A canvas group above the canvas itself still fades it.
  float alpha = 1;
  for (Transform* t = canvasObject->transform()->parent(); t; t = t->parent())
    if (auto* group = t->gameObject()->GetComponent<CanvasGroup>(); group && group->IsLive()) {
      alpha *= group->alpha;
      if (group->ignoreParentGroups) break;
    }
  Walk(canvasObject, alpha, true);
  EmitSprites();
}

void CanvasBuilder::Walk(GameObject* g, float alpha, bool root) {
  if (g->IsDestroyed() || !g->activeInHierarchy()) return;
  // Scaled flat to nothing (a card scrolled out of its grid, a pop-in not begun): nothing below shows,
  // and its models would still cost a draw each.
  if (const Vec3& s = g->transform()->localScale(); s.x == 0 || s.y == 0) return;
  // A nested canvas draws on its own, in its own order.
  for (const auto& c : g->components()) {
    Component* comp = c.get();
    if (comp->IsDestroyed()) continue;
    if (!root && dynamic_cast<Canvas*>(comp) && comp->IsLive()) return;
  }
  float a = alpha;
  for (const auto& c : g->components()) {
    if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->IsLive() && !group->IsDestroyed())
      a = group->ignoreParentGroups ? group->alpha : a * group->alpha;
  }
  auto* rt = g->rectTransform();
  for (const auto& c : g->components()) {
    Component* comp = c.get();
    if (comp->IsDestroyed() || !comp->IsLive()) continue;
    if (auto* img = dynamic_cast<Image*>(comp)) {
      if (rt) AddImage(*img, *rt, a);
    } else if (auto* raw = dynamic_cast<RawImage*>(comp)) {
      if (rt) AddRawImage(*raw, *rt, a);
    } else if (auto* text = dynamic_cast<Text*>(comp)) {
      if (rt) AddText(*text, *rt, a);
    } else if (auto* model = dynamic_cast<MeshRenderer*>(comp)) {
      // A model faded out is not drawn at all: even unseen it would fill the depth buffer.
      if (model->mesh && a > 0.001f) {
        EmitSprites();
        commands_.push_back({UiCommand::Kind::Model, 0, 0, nullptr, model, a});
      }
    }
  }
  for (Transform* child : g->transform()->children()) Walk(child->gameObject(), a, false);
}

void CanvasBuilder::AddImage(const Image& image, const RectTransform& rt, float alpha) {
  Color color = WithAlpha(image.color, alpha);
  if (color.a <= 0.001f) return;
  const UiResources& res = UiResources::Get();
  Rect r = rt.WorldRect();
  if (r.width <= 0 || r.height <= 0) return;
  float scale = rt.lossyScale().x;
  const AtlasRegion* sprite = image.sprite.empty() ? nullptr : res.Sprite(image.sprite);
  QuadStyle style;
  style.color = color;
  style.grey = image.grey;
  style.cornerRadius = image.cornerRadius * scale;
  Vec4 uv = res.White().uv;
  if (sprite) {
    if (image.sprite == "rounded") {
      // Stretching the picture would stretch its corners; round the rectangle itself instead.
      if (style.cornerRadius <= 0) style.cornerRadius = std::min(r.width, r.height) * 0.2f;
    } else {
      uv = sprite->uv;
    }
  }
  style.cornerRadius = std::min(style.cornerRadius, std::min(r.width, r.height) * 0.5f);
  if (sprite && image.preserveAspect && uv != res.White().uv) {
    float side = std::min(r.width, r.height);
    r = {r.center().x - side / 2, r.center().y - side / 2, side, side};
  }
  float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  if (image.type == ImageType::Filled) {
    float fill = math::Clamp01(image.fillAmount);
    if (fill <= 0) return;
    if (image.fillMethod == FillMethod::Horizontal) {
      // A bar shrinks towards its origin; the rounding is redone on what is left, so it stays a bar.
      float cut = r.width * fill;
      Vec4 fullUv = uv;
      if (image.fillOrigin == 1) {
        x0 = x1 - cut;
        uv.x = fullUv.z - (fullUv.z - fullUv.x) * fill;
      } else {
        x1 = x0 + cut;
        uv.z = fullUv.x + (fullUv.z - fullUv.x) * fill;
      }
    } else if (image.fillMethod == FillMethod::Vertical) {
      float cut = r.height * fill;
      Vec4 fullUv = uv;
      if (image.fillOrigin == 1) {
        y0 = y1 - cut;
        uv.w = fullUv.y + (fullUv.w - fullUv.y) * fill;
      } else {
        y1 = y0 + cut;
        uv.y = fullUv.w - (fullUv.w - fullUv.y) * fill;
      }
    } else if (fill < 1) {
      Vec2 pts[8];
      int n = RadialFillPoints(fill, image.fillOrigin, image.fillClockwise, pts);
      BeginQuads(uv == res.White().uv);
      batch_.Fan(x0, y0, x1, y1, pts, n, uv, style);
      return;
    }
    style.cornerRadius = std::min(style.cornerRadius, std::min(x1 - x0, y1 - y0) * 0.5f);
  }
  BeginQuads(uv == res.White().uv);
  batch_.Rect(x0, y0, x1, y1, uv, style);
  // An opaque untextured panel hides what lies behind it, between its rounded corners. Only big ones
  // are worth noting; a few dozen at most.
  constexpr float kMinSide = 64;
  constexpr size_t kMaxOccluders = 32;
  const float inset = style.cornerRadius;
  if (color.a >= 0.999f && uv == res.White().uv && x1 - x0 >= kMinSide && y1 - y0 - 2 * inset >= kMinSide &&
      occluders_.size() < kMaxOccluders)
    occluders_.push_back({x0, y0 + inset, x1, y1 - inset});
}

bool CanvasBuilder::Shows(const std::string& texture) const {
  for (const UiCommand& c : commands_)
    if (c.kind == UiCommand::Kind::RawImage && c.texture && *c.texture == texture) return true;
  return false;
}

void CanvasBuilder::AddRawImage(const RawImage& image, const RectTransform& rt, float alpha) {
  Color color = WithAlpha(image.color, alpha);
  if (color.a <= 0.001f || image.texture.empty()) return;
  Rect r = rt.WorldRect();
  EmitSprites();
  uint32_t first = static_cast<uint32_t>(batch_.size());
  QuadStyle style;
  style.color = color;
  // Render textures are stored bottom row first.
  batch_.Rect(r.x, r.y, r.x + r.width, r.y + r.height, {0, 1, 1, 0}, style);
  commands_.push_back({UiCommand::Kind::RawImage, first, 6, &image.texture, nullptr, alpha});
  pendingFirst_ = static_cast<uint32_t>(batch_.size());
}

bool TextFits(const TextLayout& layout, float size, float width, float height) {
  if (layout.brokeWord) return false;
  for (float w : layout.lineWidths)
    if (w > width + 0.5f) return false;
  // The last line's leading below its letters does not need room.
  float needed = layout.height() - std::max(0.0f, layout.lineHeight - size);
  return needed <= height + 0.5f;
}

float FitTextSize(const Font& font, std::string_view text, float size, float minSize, float width, float height, TextLayout& scratch) {
  font.Layout(text, size, width, scratch);
  if (TextFits(scratch, size, width, height)) return size;
  minSize = std::min(minSize, size);
  // A label is better a little smaller on its own lines than broken up: shrink it onto the lines it
  // was written on, unless that makes it much smaller than wrapping would need.
  font.Layout(text, size, 0, scratch);
  float widest = 0;
  for (float w : scratch.lineWidths) widest = std::max(widest, w);
  float tall = scratch.height() - std::max(0.0f, scratch.lineHeight - size);
  float oneLine = size * std::min(widest > 0 ? width / widest : 1.0f, tall > 0 ? height / tall : 1.0f) * 0.995f;
  if (oneLine >= size * 0.6f && oneLine >= minSize) return oneLine;
  font.Layout(text, minSize, width, scratch);
  if (!TextFits(scratch, minSize, width, height)) return minSize;
  // Sizes that fit form a range from the smallest up: halve the gap a few times.
  float lo = minSize, hi = size;
  for (int i = 0; i < 10 && hi - lo > 0.25f; ++i) {
    float mid = (lo + hi) * 0.5f;
    font.Layout(text, mid, width, scratch);
    (TextFits(scratch, mid, width, height) ? lo : hi) = mid;
  }
  return lo;
}

void CanvasBuilder::AddText(const Text& text, const RectTransform& rt, float alpha) {
  Color color = WithAlpha(text.color, alpha);
  if (color.a <= 0.001f || text.text.empty()) return;
  const Font& font = UiResources::Get().font(text.bold);
  if (!font.loaded()) return;
  Rect r = rt.WorldRect();
  float scale = rt.lossyScale().y;
  float size = text.fontSize * scale;
  if (size <= 0.5f) return;
  Text::Fit& fit = text.fit_;
  if (fit.text != text.text || fit.fontSize != text.fontSize || fit.width != r.width || fit.height != r.height) {
    float fitted = text.bestFit ? FitTextSize(font, text.text, size, text.minFontSize * scale, r.width, r.height, layout_) : size;
    fit.text = text.text;
    fit.fontSize = text.fontSize;
    fit.width = r.width;
    fit.height = r.height;
    fit.size = fitted / scale;
  }
  size = fit.size * scale;
  font.Layout(text.text, size, r.width, layout_);
  fit.lines = static_cast<int>(layout_.lineWidths.size());
  int col = static_cast<int>(text.alignment) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(text.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  float total = layout_.height();
  float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
  QuadStyle style;
  style.color = color;
  style.mode = SpriteMode::Glyph;
  style.outline = WithAlpha(text.outlineColor, alpha);
  int line = -1;
  float lineX = 0;
  BeginQuads(false);
  for (const PlacedGlyph& pg : layout_.glyphs) {
    if (pg.line != line) {
      line = pg.line;
      float w = layout_.lineWidths[static_cast<size_t>(line)];
      lineX = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    }
    if (!pg.glyph->hasPicture) continue;
    float x0 = lineX + pg.x, y1 = top - pg.y;
    batch_.Rect(x0, y1 - pg.height, x0 + pg.width, y1, pg.glyph->region.uv, style);
  }
}

}  // namespace engine
