#pragma once
// One RGBA picture that holds every generated sprite and the glyphs of the UI fonts, so the whole
// canvas draws from a single texture. Filled on the CPU; the renderer uploads it, then the rows that
// change later (a glyph is drawn the first time it is shown).
#include "engine/Math.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AtlasRegion {
  int x = 0, y = 0, width = 0, height = 0;  // pixels, y down from the top row
  Vec4 uv{0, 0, 0, 0};                      // u0, v0, u1, v1
};

class Atlas {
 public:
  Atlas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // RGBA rows, top row first
  // Reserves a region with a 1-pixel empty border; false when the atlas is full.
  bool Allocate(int w, int h, AtlasRegion& out);
  void SetPixel(const AtlasRegion& r, int x, int y, uint8_t lum, uint8_t alpha);
  uint8_t AlphaAt(const AtlasRegion& r, int x, int y) const;
  uint8_t LumAt(const AtlasRegion& r, int x, int y) const;
  // Pixels drawn after the picture went to the GPU (glyphs drawn on first use): the rows that changed
  // since the last call, [top, bottom); false when none did.
  void MarkChanged(const AtlasRegion& r);
  bool TakeChangedRows(int& top, int& bottom);

 private:
  int width_, height_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int changedTop_ = 0, changedBottom_ = 0;
  std::vector<uint8_t> pixels_;
};

// The sprites generated at start, by name: "circle", "rounded", "coin", "star", "lock", "play", "video",
// "gear", "back", "heart", "sword", "hand" and "handDown" (a pointing finger), plus "white" (plain fills) and "soft" (particles, shadows).
class Sprites {
 public:
  static constexpr int Size = 96;
  // Draws every sprite into the atlas.
  static bool Generate(Atlas& atlas, std::map<std::string, AtlasRegion, std::less<>>& out);
  static const std::vector<std::string>& Names();
};

}  // namespace engine
