#pragma once
// A UI font: glyphs of a TrueType file baked once as signed-distance pictures into the atlas, so text
// stays sharp at any size and can carry an outline. Layout (lines, wrapping, alignment) is plain
// arithmetic and works without a GPU.
#include "engine/render/Atlas.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct Glyph {
  AtlasRegion region;
  float offsetX = 0, offsetY = 0;  // of the picture's top-left from the pen, bake pixels, y down
  float advance = 0;               // bake pixels
  bool hasPicture = false;
  // The distance field is drawn into its region the first time the glyph is found (Font::Find).
  bool drawn = false;
  int index = 0;  // in the font file
};

// One glyph placed by a layout, in text units relative to the layout's top-left, y down.
struct PlacedGlyph {
  const Glyph* glyph;
  float x, y, width, height;
  int line;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<float> lineWidths;
  float lineHeight = 0;
  bool brokeWord = false;  // a word wider than the line had to be cut
  float height() const { return lineHeight * static_cast<float>(lineWidths.size()); }
};

class Font {
 public:
  static constexpr float BakeSize = 40;   // em size in pixels of the baked glyphs
  static constexpr int Padding = 5;       // distance-field border in pixels
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  // Reads the glyphs of `path` and gives each its region of `atlas`; a glyph's picture is drawn there
  // the first time it is found, since drawing them all is most of a window's start. False (and a
  // logged error) when the file cannot be read.
  bool Load(const std::string& path, Atlas& atlas);
  bool loaded() const { return loaded_; }

  // Width of one line at `size` (em pixels); newlines are not treated specially.
  float Measure(std::string_view text, float size) const;
  // Lines broken at newlines and, with maxWidth > 0, at spaces before a word would cross maxWidth
  // (a word longer than a line is split where it must be).
  void Layout(std::string_view text, float size, float maxWidth, TextLayout& out) const;
  float Ascent(float size) const { return ascent_ * size / BakeSize; }
  float LineHeight(float size) const { return lineHeight_ * size / BakeSize; }
  // The glyph, its picture drawn; U+FFFD for a codepoint the font lacks.
  const Glyph* Find(uint32_t codepoint) const;

 private:
  void Draw(Glyph& g) const;
  struct Face;
  std::unique_ptr<Face> face_;
  // The pictures are drawn from const lookups: what is drawn is a cache of what the file holds.
  mutable std::unordered_map<uint32_t, Glyph> glyphs_;
  Atlas* atlas_ = nullptr;
  float ascent_ = 0, lineHeight_ = 0, scale_ = 0;
  bool loaded_ = false;
};

// Decodes one UTF-8 sequence at `i` and moves `i` past it; bad bytes decode as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace engine
