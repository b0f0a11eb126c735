/*
 * Checks the picture data behind text and sprites on the CPU side, reading coverage straight from
 * the atlas instead of from a screen. Most tests share the fonts and atlas that UiResources holds.
 * The glyph drawing test builds its own pair, because which rows count as changed depends on every
 * glyph found before. The other tests cover measuring and wrapping text, decoding UTF-8 and fading
 * a blob shadow, and expected widths come from the font itself, so they hold for whatever size its
 * letters have.
 */
#include "engine/render/Atlas.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiResources.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

using namespace engine;

namespace {
// The flag picks the face: false is the regular one, true the bold one.
const Font& Regular() { return UiResources::Get().font(false); }

TEST(Sprites, EveryNameIsGeneratedInsideTheAtlasWithoutOverlap) {
  const UiResources& res = UiResources::Get();
  std::vector<const AtlasRegion*> regions;
  for (const std::string& name : Sprites::Names()) {
    const AtlasRegion* r = res.Sprite(name);
    ASSERT_NE(r, nullptr) << name;
    EXPECT_GE(r->x, 0);
    EXPECT_LE(r->x + r->width, res.atlas().width());
    EXPECT_LE(r->y + r->height, res.atlas().height());
    for (const AtlasRegion* o : regions) {
      // Two regions are apart when one ends at or before the start of the other on either axis.
      // Touching edges are allowed: x 0 with width 96 and a neighbour at x 96 do not overlap.
      bool apart = r->x + r->width <= o->x || o->x + o->width <= r->x || r->y + r->height <= o->y || o->y + o->height <= r->y;
      EXPECT_TRUE(apart) << name;
    }
    // Added after the comparison, so a region is not compared with itself and each pair is checked
    // once.
    regions.push_back(r);
  }
  EXPECT_EQ(res.Sprite("no-such-sprite"), nullptr);
}

// Coverage at a few points (sprite pixels, y down) shows the shape is the right one.
struct Probe {
  const char* sprite;
  int x, y;
  bool inside;
};
class SpriteShape : public ::testing::TestWithParam<Probe> {};
TEST_P(SpriteShape, CoverageMatchesTheShape) {
  const UiResources& res = UiResources::Get();
  const Probe& p = GetParam();
  // The region is dereferenced without a check, and Sprite gives null for an unknown name, so each
  // probe must name a sprite that exists.
  uint8_t a = res.atlas().AlphaAt(*res.Sprite(p.sprite), p.x, p.y);
  // Alpha from 40 to 200 fails either way, so a probe has to sit clear of the soft edge of its
  // shape.
  if (p.inside)
    EXPECT_GT(a, 200) << p.sprite << " at " << p.x << "," << p.y;
  else
    EXPECT_LT(a, 40) << p.sprite << " at " << p.x << "," << p.y;
}
// A point inside and one outside tell a shape from a plain filled square: "rounded" covers the
// middle of its top edge but not its corner. The fingertip rows of the two hands, 10 and 86,
// mirror each other about row 48.
INSTANTIATE_TEST_SUITE_P(Shapes, SpriteShape,
                         ::testing::Values(Probe{"circle", 48, 48, true}, Probe{"circle", 2, 2, false}, Probe{"rounded", 48, 4, true},
                                           Probe{"rounded", 1, 1, false}, Probe{"star", 48, 8, true},  // top point
                                           Probe{"star", 20, 20, false},                                 // between the points
                                           Probe{"gear", 48, 48, false},                                 // the hole
                                           Probe{"gear", 48, 20, true}, Probe{"heart", 48, 80, true}, Probe{"heart", 48, 22, false},
                                           Probe{"play", 30, 48, true}, Probe{"play", 80, 15, false}, Probe{"lock", 20, 62, true},
                                           Probe{"lock", 48, 29, false},  // inside the shackle
                                           Probe{"back", 20, 48, true}, Probe{"back", 70, 20, false}, Probe{"white", 2, 2, true},
                                           Probe{"hand", 42, 10, true},     // the fingertip
                                           Probe{"hand", 80, 12, false},    // beside the finger
                                           Probe{"handDown", 42, 86, true}, // the fingertip, at the bottom
                                           Probe{"handDown", 80, 86, false},
                                           Probe{"soft", 32, 32, true}, Probe{"soft", 1, 1, false}));

TEST(Font, BothFacesLoadFromTheSystemFonts) {
  EXPECT_TRUE(UiResources::Get().font(false).loaded());
  EXPECT_TRUE(UiResources::Get().font(true).loaded());
  EXPECT_NE(Regular().Find(U'é'), nullptr);
  // The pointers are compared, so both lookups must give the very same glyph, not two that look
  // alike.
  EXPECT_EQ(Regular().Find(0x4E2D), Regular().Find(0xFFFD)) << "a glyph the font lacks shows the replacement glyph";
}

// Glyph pictures are drawn the first time a glyph is found, and the rows they changed are handed on
// for the GPU's copy; the box given at load must be the one the picture fills.
TEST(Font, AGlyphIsDrawnIntoItsRegionWhenFirstFoundAndItsRowsAreMarkedChanged) {
  Atlas atlas(512, 512);
  Font font;
  ASSERT_TRUE(font.Load(UiResources::RegularFontPath, atlas));
  int top = 0, bottom = 0;
  // Empties whatever loading has marked, so the next take reports just the rows that drawing the W
  // changed.
  atlas.TakeChangedRows(top, bottom);
  // Gives the highest coverage in a region, or 0 when the region has no pixels.
  auto maxAlpha = [&](const AtlasRegion& r) {
    uint8_t most = 0;
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) most = std::max(most, atlas.AlphaAt(r, x, y));
    return most;
  };
  const Glyph* w = font.Find(U'W');
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->hasPicture);
  EXPECT_GT(maxAlpha(w->region), 150) << "the inside of the W is drawn (its edge is at 128)";
  ASSERT_TRUE(atlas.TakeChangedRows(top, bottom));
  // The changed rows must span the whole region; bottom is compared with the row just past its
  // last one.
  EXPECT_LE(top, w->region.y);
  EXPECT_GE(bottom, w->region.y + w->region.height);
  EXPECT_FALSE(atlas.TakeChangedRows(top, bottom)) << "taken once";
  font.Find(U'W');
  EXPECT_FALSE(atlas.TakeChangedRows(top, bottom)) << "a drawn glyph is not drawn again";
  // A space is a real glyph, found like the others, but it carries no picture.
  const Glyph* space = font.Find(U' ');
  ASSERT_NE(space, nullptr);
  EXPECT_FALSE(space->hasPicture);
  EXPECT_FALSE(atlas.TakeChangedRows(top, bottom)) << "a space has nothing to draw";
}

TEST(Font, WidthsScaleWithSizeAndFollowTheLetters) {
  EXPECT_GT(Regular().Measure("WWWW", 40), Regular().Measure("iiii", 40));
  // Width is proportional to size, so doubling the size doubles it, within rounding.
  EXPECT_NEAR(Regular().Measure("Merge", 80), 2 * Regular().Measure("Merge", 40), 0.01f);
  EXPECT_EQ(Regular().Measure("", 40), 0.0f);
  EXPECT_GT(UiResources::Get().font(true).Measure("Merge", 40), Regular().Measure("Merge", 40)) << "bold is wider";
}

struct WrapCase {
  const char* text;
  float width;  // in multiples of the width of "Tap three"
  size_t lines;
};
class Wrapping : public ::testing::TestWithParam<WrapCase> {};
TEST_P(Wrapping, BreaksAtSpacesAndNewlinesAndStaysInsideTheWidth) {
  const WrapCase& c = GetParam();
  float unit = Regular().Measure("Tap three", 40);
  // Sizes are taken relative to a measured phrase, so the line counts do not hang on the exact
  // metrics of the installed font. A width of 0 stays 0, which means no limit.
  float maxWidth = c.width * unit;
  TextLayout layout;
  Regular().Layout(c.text, 40, maxWidth, layout);
  EXPECT_EQ(layout.lineWidths.size(), c.lines) << c.text;
  for (float w : layout.lineWidths) {
    if (maxWidth > 0) {
      EXPECT_LE(w, maxWidth + 0.5f) << c.text;
    }
  }
  for (const PlacedGlyph& g : layout.glyphs) {
    // A negative line would turn into a huge number in the cast and fail here as well.
    ASSERT_LT(static_cast<size_t>(g.line), layout.lineWidths.size());
    // A glyph's top sits within its own line band (tall accents may reach a little above).
    EXPECT_GT(g.y + g.height, static_cast<float>(g.line) * layout.lineHeight);
  }
}
// The limit itself still fits: "Tap three" at exactly its own width stays on one line. The blank
// line between two newlines counts, which makes four lines of "one\ntwo\n\nfour", and empty text
// still gives one line.
INSTANTIATE_TEST_SUITE_P(Cases, Wrapping,
                         ::testing::Values(WrapCase{"Tap three animals to merge a hero", 1.05f, 4},
                                           WrapCase{"Tap three animals to merge a hero", 0, 1},
                                           WrapCase{"Tap three animals to merge a hero", 100, 1},
                                           WrapCase{"one\ntwo\n\nfour", 0, 4},
                                           WrapCase{"Tap three", 1.0f, 1},
                                           WrapCase{"LightingFishLightingFish", 1.0f, 3},  // one long word splits
                                           WrapCase{"", 1.0f, 1}));

TEST(Font, WrappedWordsStartAtTheLeftOfTheirLine) {
  TextLayout layout;
  float unit = Regular().Measure("Tap three", 40);
  // The extra 5% leaves room for "Tap three" but not for the next word, so the break falls before
  // "animals".
  Regular().Layout("Tap three animals", 40, unit * 1.05f, layout);
  ASSERT_EQ(layout.lineWidths.size(), 2u);
  // Starts far out, so the check below fails if no glyph landed on the second line.
  float firstX = 1e9f;
  for (const PlacedGlyph& g : layout.glyphs)
    if (g.line == 1) firstX = std::min(firstX, g.x);
  EXPECT_LT(firstX, 6.0f);
  // The space at the break adds nothing to the width of the new line.
  EXPECT_NEAR(layout.lineWidths[1], Regular().Measure("animals", 40), 0.01f);
}

TEST(Utf8, DecodesSequencesAndReplacesBrokenOnes) {
  std::string s = "a\xC3\xA9\xE2\x98\x85\xF0\x9F\x90\x9F";  // a, é, ★, 🐟
  size_t i = 0;
  // Each call moves i past what it read: 1, 2, 3 and then 4 bytes, 10 in all. For é, 0xC3 carries
  // 3 and 0xA9 carries 0x29, and 3 * 64 + 0x29 = 0xE9.
  EXPECT_EQ(NextCodepoint(s, i), U'a');
  EXPECT_EQ(NextCodepoint(s, i), 0xE9u);
  EXPECT_EQ(NextCodepoint(s, i), 0x2605u);
  EXPECT_EQ(NextCodepoint(s, i), 0x1F41Fu);
  EXPECT_EQ(i, s.size());
  std::string bad = "\xC3(\xE2\x98";  // a lead byte without its continuation, then a cut sequence
  i = 0;
  EXPECT_EQ(NextCodepoint(bad, i), 0xFFFDu);
  // The broken lead byte is consumed alone, so the bracket after it is not lost.
  EXPECT_EQ(NextCodepoint(bad, i), U'(');
  EXPECT_EQ(NextCodepoint(bad, i), 0xFFFDu);
  while (i < bad.size()) NextCodepoint(bad, i);
  EXPECT_EQ(i, bad.size()) << "decoding always moves on";
}
}  // namespace

TEST(BlobShadow, FadesWithHeightAndGoesUnderTheGroundWithItsBody) {
  EXPECT_FLOAT_EQ(engine::BlobShadowFade(0, 1), 1.0f);
  // At size 1 the shadow fades evenly over a height of 8: 1 - 4 / 8 = 0.5.
  EXPECT_FLOAT_EQ(engine::BlobShadowFade(4, 1), 0.5f);
  EXPECT_FLOAT_EQ(engine::BlobShadowFade(8, 1), 0.0f);
  // A body of shadow size 2 sinking: half gone at 1 deep, gone at 2.
  EXPECT_FLOAT_EQ(engine::BlobShadowFade(-1, 2), 0.5f);
  EXPECT_FLOAT_EQ(engine::BlobShadowFade(-2, 2), 0.0f);
  // Far below the ground the fade stops at 0; 1 - 5 / 2 would be negative.
  EXPECT_FLOAT_EQ(engine::BlobShadowFade(-5, 2), 0.0f);
}
