/*
 * Turns a TrueType file into glyphs in an atlas, and text into lines of placed glyphs. Load
 * measures a fixed set of characters and reserves their atlas space; Find has Draw fill in a
 * picture the first time its glyph is looked up. Measure and Layout read text through
 * NextCodepoint and scale the baked numbers by size / BakeSize. Placed glyphs point into the
 * font's own table, so a layout must not be used after its font is gone.
 */
#include "engine/render/Font.h"

#include "engine/Log.h"

#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

// The lead byte tells how many bytes follow, or -1 if it cannot start a sequence. For E2 80 A6 two
// follow: the lead leaves 2, then 2 << 6 = 128, then 128 << 6 | 0x26 = 0x2026. Needs i < s.size().
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  // A bad or cut-off sequence uses up a single byte, so decoding resumes at the next one and a
  // loop over the text still ends.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  if (extra == 0) {
    ++i;
    return c;
  }
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

namespace {
// Distance values are 128 on the outline and fall by 128 / 5 = 25.6 per pixel outwards, reaching 0
// at the edge of the padding.
constexpr float kOnEdge = 128, kDistScale = 128.0f / Font::Padding;
}  // namespace

// info points into data, so the two live together and data must not change after stbtt_InitFont.
struct Font::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path, Atlas& atlas) {
  auto face = std::make_unique<Face>();
  std::ifstream in(path, std::ios::binary);
  face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  stbtt_fontinfo& info = face->info;
  if (face->data.empty() || !stbtt_InitFont(&info, face->data.data(), stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
    Log::Errorf("font: cannot read {}; text will not be drawn", path);
    return false;
  }
  float scale = stbtt_ScaleForMappingEmToPixels(&info, BakeSize);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
  scale_ = scale;
  std::vector<uint32_t> codepoints;
  for (uint32_t c = 32; c < 127; ++c) codepoints.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) codepoints.push_back(c);
  for (uint32_t c : {0x2022u, 0x2026u, 0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2605u, 0x2190u, 0x2192u, 0xFFFDu})
    codepoints.push_back(c);
  for (uint32_t cp : codepoints) {
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // Characters the font lacks are left out, and Find answers with U+FFFD for them. That one and
    // the space are kept even at index 0, so there is a fallback and a space has an advance.
    if (index == 0 && cp != 0xFFFD && cp != ' ') continue;
    Glyph g;
    g.index = index;
    int adv, lsb;
    stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
    g.advance = static_cast<float>(adv) * scale;
    // The box the distance field will fill: the glyph's bitmap box grown by the padding (an empty box
    // has no picture).
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, index, scale, scale, 0, 0, &x0, &y0, &x1, &y1);
    if (x0 != x1 && y0 != y1) {
      const int w = x1 - x0 + 2 * Padding, h = y1 - y0 + 2 * Padding;
      if (atlas.Allocate(w, h, g.region)) {
        g.offsetX = static_cast<float>(x0 - Padding);
        g.offsetY = static_cast<float>(y0 - Padding);
        g.hasPicture = true;
      }
    }
    glyphs_[cp] = g;
  }
  face_ = std::move(face);
  atlas_ = &atlas;
  loaded_ = true;
  return true;
}

void Font::Draw(Glyph& g) const {
  // Set before any exit, so a glyph that cannot be drawn is not tried again at the next lookup.
  g.drawn = true;
  if (!g.hasPicture || !face_ || !atlas_) return;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf = stbtt_GetGlyphSDF(&face_->info, scale_, g.index, Padding, static_cast<unsigned char>(kOnEdge),
                                         kDistScale, &w, &h, &xoff, &yoff);
  // The picture must have the size Load reserved, or pixels would land outside the region.
  if (sdf && w == g.region.width && h == g.region.height) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) atlas_->SetPixel(g.region, x, y, 255, sdf[y * w + x]);
    atlas_->MarkChanged(g.region);
  }
  if (sdf) stbtt_FreeSDF(sdf, nullptr);
}

const Glyph* Font::Find(uint32_t cp) const {
  auto it = glyphs_.find(cp);
  if (it == glyphs_.end()) it = glyphs_.find(0xFFFD);
  if (it == glyphs_.end()) return nullptr;
  if (!it->second.drawn) Draw(it->second);
  return &it->second;
}

float Font::Measure(std::string_view text, float size) const {
  float k = size / BakeSize, w = 0;
  for (size_t i = 0; i < text.size();) {
    if (const Glyph* g = Find(NextCodepoint(text, i))) w += g->advance * k;
  }
  return w;
}

void Font::Layout(std::string_view text, float size, float maxWidth, TextLayout& out) const {
  out.glyphs.clear();
  out.lineWidths.clear();
  out.brokeWord = false;
  out.lineHeight = LineHeight(size);
  const float k = size / BakeSize;
  const float ascent = Ascent(size);
  float penX = 0;
  size_t lineStart = 0;        // first glyph of the current line
  size_t lastBreak = SIZE_MAX;  // index of the glyph after the last space on this line
  float breakX = 0;             // pen position right after that space
  float widthAtBreak = 0;       // line width up to (without) that space
  auto endLine = [&](float width) {
    out.lineWidths.push_back(width);
    lineStart = out.glyphs.size();
    lastBreak = SIZE_MAX;
    penX = 0;
  };
  auto place = [&](const Glyph* g, float x, size_t line) {
    float top = static_cast<float>(line) * out.lineHeight + ascent;
    out.glyphs.push_back({g, x + g->offsetX * k, top + g->offsetY * k, static_cast<float>(g->region.width) * k,
                          static_cast<float>(g->region.height) * k, static_cast<int>(line)});
  };
  float visibleWidth = 0;  // width of the line without trailing spaces
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodepoint(text, i);
    if (cp == '\r') continue;
    if (cp == '\n') {
      endLine(visibleWidth);
      visibleWidth = 0;
      continue;
    }
    const Glyph* g = Find(cp);
    if (!g) continue;
    float adv = g->advance * k;
    size_t line = out.lineWidths.size();
    if (cp == ' ') {
      widthAtBreak = visibleWidth;
      penX += adv;
      breakX = penX;
      lastBreak = out.glyphs.size();
      continue;
    }
    if (maxWidth > 0 && penX + adv > maxWidth + 0.01f && penX > 0) {
      // A space with no glyph before it on this line is no place to break, since that would leave
      // an empty line behind.
      if (lastBreak != SIZE_MAX && lastBreak > lineStart) {
        // Move the word after the last space down to a new line.
        size_t moveFrom = lastBreak;
        float shift = breakX;
        float pen = penX - shift;
        endLine(widthAtBreak);
        for (size_t m = moveFrom; m < out.glyphs.size(); ++m) {
          out.glyphs[m].x -= shift;
          out.glyphs[m].y += out.lineHeight;
          out.glyphs[m].line += 1;
        }
        // endLine set lineStart past the glyphs just moved, but the new line begins with the first
        // of them.
        lineStart = moveFrom;
        penX = pen;
        visibleWidth = penX;
      } else {
        endLine(visibleWidth);
        out.brokeWord = true;
      }
      line = out.lineWidths.size();
    }
    place(g, penX, line);
    penX += adv;
    visibleWidth = penX;
  }
  // The last line has no newline to close it, so empty text still yields one line of width 0.
  out.lineWidths.push_back(visibleWidth);
}

}  // namespace engine
