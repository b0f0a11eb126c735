/*
 * Builds small canvases, runs CanvasBuilder over them and checks what comes out: a vertex batch
 * with six vertices a quad, a command list that cuts the batch into draws, and a list of
 * rectangles that hide the 3D world. The fixture holds one canvas and one builder; a test adds
 * elements, calls Build() and then reads vertices by index, so the order of adding decides which
 * indices belong to which element. Build() starts over on each call, which lets a test change an
 * element and build again. The parameterised suites for fills, text fitting and occluders extend
 * the same fixture.
 */
#include "engine/render/CanvasBuilder.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiResources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {
class CanvasBuilderTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // With no scaler on the canvas, one canvas unit comes out as one screen pixel, so tests can
    // compare vertex positions directly with the numbers they placed.
    Camera::SetScreenSize({1000, 2000});
    canvas = MakeCanvas("Canvas", 0);
  }
  // Each canvas is a root object. Canvases with the same order therefore rank by their place among
  // the roots, here the order in which they were made.
  GameObject* MakeCanvas(const char* name, int order) {
    GameObject* c = GameObject::CreateUI(name);
    c->AddComponent<Canvas>()->sortingOrder = order;
    return c;
  }
  // An image whose rectangle spans x0..x0+w, y0..y0+h on the screen.
  Image* AddImage(GameObject* parent, float x0, float y0, float w, float h, Color color = Color::White()) {
    GameObject* g = GameObject::CreateUI("img", parent->transform());
    // With the first and last pairs at zero, an image straight under the canvas has its lower left
    // corner at x0, y0, measured from the canvas's lower left. Y grows upward.
    g->rectTransform()->Place({0, 0}, {x0, y0}, {w, h}, {0, 0});
    auto* img = g->AddComponent<Image>();
    img->color = color;
    return img;
  }
  // Bounding box of the vertices from first up to, but not including, first + count, a range that
  // must lie inside the batch. The seeds are inside out so that the first vertex replaces them
  // all; an empty range would thus give a width of -2e9 instead of 0.
  static Rect Bounds(const SpriteBatch& b, size_t first, size_t count) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = first; i < first + count; ++i) {
      x0 = std::min(x0, b.vertices[i].position.x);
      y0 = std::min(y0, b.vertices[i].position.y);
      x1 = std::max(x1, b.vertices[i].position.x);
      y1 = std::max(y1, b.vertices[i].position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  GameObject* canvas = nullptr;
  CanvasBuilder builder;
};

TEST_F(CanvasBuilderTest, AnImageBecomesOneQuadAtItsScreenRectangle) {
  AddImage(canvas, 100, 200, 300, 50, {1, 0, 0, 1});
  builder.Build();
  // A quad is two triangles with all their corners written out, so n quads take 6n vertices and
  // quad k starts at vertex 6k. The index arithmetic in the later tests rests on this.
  ASSERT_EQ(builder.batch().size(), 6u);
  Rect r = Bounds(builder.batch(), 0, 6);
  EXPECT_FLOAT_EQ(r.x, 100);
  EXPECT_FLOAT_EQ(r.y, 200);
  EXPECT_FLOAT_EQ(r.width, 300);
  EXPECT_FLOAT_EQ(r.height, 50);
  EXPECT_EQ(builder.batch().vertices[0].color, Color(1, 0, 0, 1));
  ASSERT_EQ(builder.commands().size(), 1u);
  EXPECT_EQ(builder.commands()[0].kind, UiCommand::Kind::Sprites);
}

// Four separate reasons to skip an image: its object is inactive, its alpha is zero, the component
// is disabled, or its rectangle has no width. The commands are checked as well as the batch, since
// a command with no vertices would still be a draw.
TEST_F(CanvasBuilderTest, HiddenAndTransparentThingsDrawNothing) {
  AddImage(canvas, 0, 0, 10, 10)->gameObject()->SetActive(false);
  AddImage(canvas, 0, 0, 10, 10, {1, 1, 1, 0});
  AddImage(canvas, 0, 0, 10, 10)->SetEnabled(false);
  AddImage(canvas, 0, 0, 0, 10);
  builder.Build();
  EXPECT_EQ(builder.batch().size(), 0u);
  EXPECT_TRUE(builder.commands().empty());
}

TEST_F(CanvasBuilderTest, GroupAlphasMultiplyDownTheTreeUnlessAGroupIgnoresItsParents) {
  GameObject* outer = GameObject::CreateUI("outer", canvas->transform());
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = GameObject::CreateUI("inner", outer->transform());
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  AddImage(inner, 0, 0, 10, 10, {1, 1, 1, 0.8f});
  GameObject* loner = GameObject::CreateUI("loner", outer->transform());
  auto* g = loner->AddComponent<CanvasGroup>();
  g->alpha = 0.9f;
  // Cuts the chain at this group: outer's 0.5 no longer counts for anything below loner.
  g->ignoreParentGroups = true;
  AddImage(loner, 0, 0, 10, 10);
  builder.Build();
  ASSERT_EQ(builder.batch().size(), 12u);
  // The image's own alpha joins the product: 0.5 * 0.5 * 0.8 = 0.2. The second quad, from vertex
  // 6, has 0.9 * 1 = 0.9; had outer counted, it would be 0.45.
  EXPECT_NEAR(builder.batch().vertices[0].color.a, 0.2f, 1e-6f);
  EXPECT_NEAR(builder.batch().vertices[6].color.a, 0.9f, 1e-6f);
}

TEST_F(CanvasBuilderTest, CanvasesDrawBySortingOrderThenHierarchyOrder) {
  // Made before the canvas called later but given a higher order, so creation order alone would
  // put blue ahead of green.
  GameObject* top = MakeCanvas("top", 5);
  AddImage(top, 0, 0, 10, 10, {0, 0, 1, 1});
  AddImage(canvas, 0, 0, 10, 10, {1, 0, 0, 1});
  GameObject* later = MakeCanvas("later", 0);
  AddImage(later, 0, 0, 10, 10, {0, 1, 0, 1});
  builder.Build();
  ASSERT_EQ(builder.batch().size(), 18u);
  // The fixture's canvas and later both have order 0, and the fixture's came first: red, green,
  // then blue from order 5. The single command shows that a change of canvas alone does not split
  // a run.
  EXPECT_EQ(builder.batch().vertices[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(builder.batch().vertices[6].color, Color(0, 1, 0, 1));
  EXPECT_EQ(builder.batch().vertices[12].color, Color(0, 0, 1, 1));
  EXPECT_EQ(builder.commands().size(), 1u) << "consecutive sprites share one draw";
}

struct FillCase {
  FillMethod method;
  // The meaning depends on the method. Horizontal: 0 fills from the left, 1 from the right.
  // Vertical: 0 from the bottom, 1 from the top. Radial360: 0 starts at the bottom, 2 at the top.
  int origin;
  float amount;
  Rect expected;  // of a 200x100 image at (0, 0)
};
// WithParamInterface adds GetParam() to a fixture that already is a test class; TestWithParam
// would bring in a second test base.
class FillTest : public CanvasBuilderTest, public ::testing::WithParamInterface<FillCase> {};
TEST_P(FillTest, FilledImagesCoverTheirShare) {
  const FillCase& c = GetParam();
  Image* img = AddImage(canvas, 0, 0, 200, 100);
  img->type = ImageType::Filled;
  img->fillMethod = c.method;
  img->fillOrigin = c.origin;
  img->fillAmount = c.amount;
  builder.Build();
  // A zero expected width stands for "nothing drawn". The case must end here, as there are no
  // vertices to take bounds of.
  if (c.expected.width == 0) {
    EXPECT_EQ(builder.batch().size(), 0u);
    return;
  }
  ASSERT_GT(builder.batch().size(), 0u);
  // Only the outer bounds are compared, because a radial fill may need several triangles and its
  // vertex count varies with the amount.
  Rect r = Bounds(builder.batch(), 0, builder.batch().size());
  EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
  EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
  EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
}
// A quarter of 200 is 50: from the left that spans 0 to 50, from the right 150 to 200. An amount
// of 1.5 is held to the full image. The radial quarter reaches from the centre (100, 50) to the
// corner (200, 100), hence 100 by 50.
INSTANTIATE_TEST_SUITE_P(Fills, FillTest,
                         ::testing::Values(FillCase{FillMethod::Horizontal, 0, 0.25f, {0, 0, 50, 100}},
                                           FillCase{FillMethod::Horizontal, 1, 0.25f, {150, 0, 50, 100}},
                                           FillCase{FillMethod::Vertical, 0, 0.5f, {0, 0, 200, 50}},
                                           FillCase{FillMethod::Vertical, 1, 0.5f, {0, 50, 200, 50}},
                                           FillCase{FillMethod::Horizontal, 0, 1.5f, {0, 0, 200, 100}},
                                           FillCase{FillMethod::Horizontal, 0, 0.0f, {0, 0, 0, 0}},
                                           FillCase{FillMethod::Radial360, 2, 0.25f, {100, 50, 100, 50}},  // top, clockwise: upper right
                                           FillCase{FillMethod::Radial360, 0, 0.5f, {0, 0, 100, 100}},     // bottom, clockwise: left half
                                           FillCase{FillMethod::Radial360, 0, 1.0f, {0, 0, 200, 100}}));

TEST_F(CanvasBuilderTest, ARoundedBarShrinksAsABarWithItsOwnRoundEnds) {
  Image* img = AddImage(canvas, 0, 0, 200, 40);
  img->cornerRadius = 20;
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Horizontal;
  // The last amount leaves a bar 10 wide, much less than the 40 that two corners of radius 20
  // would need, so the radius has to shrink with the bar.
  for (float amount : {0.9f, 0.3f, 0.05f}) {
    img->fillAmount = amount;
    builder.Build();
    ASSERT_EQ(builder.batch().size(), 6u) << "one quad, not a fan round the full bar's centre";
    Rect r = Bounds(builder.batch(), 0, 6);
    EXPECT_NEAR(r.x, 0, 1e-3f);
    EXPECT_NEAR(r.width, 200 * amount, 1e-3f);
    EXPECT_NEAR(r.height, 40, 1e-3f);
    const SpriteVertex& v = builder.batch().vertices[0];
    // shape.z is half the drawn width. At 0.3 the bar is 60 wide and shape.z is 30, so the radius
    // may stay 20; at 0.05 it is 10 wide, shape.z is 5 and the radius may be 5 at most.
    EXPECT_NEAR(v.shape.z, 100 * amount, 1e-3f) << "rounded on what is left";
    EXPECT_LE(v.params.x, std::min(20.0f, 100 * amount) + 1e-3f);
  }
}

// Points lie on the edge of the unit square with y up. The arguments are the amount as a share of
// a full turn, the starting side, clockwise or not, and the output array; the return value is the
// number of points.
TEST(RadialFill, PointsFollowTheSquareBoundaryThroughEveryCrossedCorner) {
  Vec2 pts[8];
  EXPECT_EQ(RadialFillPoints(0, 0, true, pts), 0);
  // Starts at the middle of the top edge and stops just short of it again, so all four corners are
  // crossed. These six points fit the array of eight.
  int n = RadialFillPoints(0.999f, 2, true, pts);
  EXPECT_EQ(n, 6) << "start, four corners, end";
  EXPECT_NEAR(pts[0].x, 0.5f, 1e-5f);
  EXPECT_NEAR(pts[0].y, 1.0f, 1e-5f);
  EXPECT_NEAR(pts[1].x, 1.0f, 1e-5f) << "clockwise from the top goes right first";
  EXPECT_NEAR(pts[1].y, 1.0f, 1e-5f);
  n = RadialFillPoints(0.125f, 3, false, pts);  // from the left, counter-clockwise: down to the bottom-left corner
  // An eighth of a turn from the middle of the left edge, (0, 0.5), ends right on the corner (0,
  // 0). That corner is the end point and is not added a second time as a crossed one.
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(pts[1].x, 0.0f, 1e-4f);
  EXPECT_NEAR(pts[1].y, 0.0f, 1e-4f);
}

TEST_F(CanvasBuilderTest, RoundedCornersAndGreyTravelToTheVertices) {
  Image* img = AddImage(canvas, 0, 0, 200, 100);
  img->cornerRadius = 30;
  img->grey = true;
  Image* big = AddImage(canvas, 0, 0, 200, 100);
  big->cornerRadius = 500;  // more than half the short side: a pill
  Image* sprite = AddImage(canvas, 0, 0, 200, 100);
  sprite->sprite = "rounded";
  builder.Build();
  ASSERT_EQ(builder.batch().size(), 18u);
  const auto& v = builder.batch().vertices;
  // The radius travels in params.x and the grey flag in params.z, so images that differ in these
  // can still share one batch.
  EXPECT_FLOAT_EQ(v[0].params.x, 30);
  EXPECT_FLOAT_EQ(v[0].params.z, 1);
  EXPECT_FLOAT_EQ(v[0].shape.z, 100);  // half sizes
  EXPECT_FLOAT_EQ(v[0].shape.w, 50);
  // The radius is limited to half the short side: 500 becomes 100 / 2 = 50.
  EXPECT_FLOAT_EQ(v[6].params.x, 50);
  EXPECT_GT(v[12].params.x, 0) << "the rounded sprite rounds the rectangle instead of stretching a picture";
}

TEST_F(CanvasBuilderTest, SpritesSampleTheirAtlasRegionAndUnknownNamesFallBackToPlain) {
  Image* coin = AddImage(canvas, 0, 0, 100, 100);
  coin->sprite = "coin";
  Image* odd = AddImage(canvas, 0, 0, 100, 100);
  odd->sprite = "no-such-sprite";
  builder.Build();
  const AtlasRegion* region = UiResources::Get().Sprite("coin");
  const auto& v = builder.batch().vertices;
  ASSERT_EQ(v.size(), 12u);
  // Pins the vertex order too: the second vertex of a quad is the corner that takes uv.x, uv.y of
  // its region.
  EXPECT_FLOAT_EQ(v[1].uv.x, region->uv.x);
  EXPECT_FLOAT_EQ(v[1].uv.y, region->uv.y);
  const AtlasRegion& white = UiResources::Get().White();
  // The region's uv holds its low edge in x and its high edge in z. An unknown name must land
  // between the two in the white patch, not on some other picture.
  EXPECT_GE(v[6].uv.x, white.uv.x - 1e-6f);
  EXPECT_LE(v[6].uv.x, white.uv.z + 1e-6f);
}

TEST_F(CanvasBuilderTest, RawImagesAndModelsSplitTheDrawInOrder) {
  AddImage(canvas, 0, 0, 10, 10);
  GameObject* raw = GameObject::CreateUI("portrait", canvas->transform());
  raw->rectTransform()->Place({0, 0}, {0, 0}, {50, 50}, {0, 0});
  raw->AddComponent<RawImage>()->texture = "portrait";
  // A plain object without a rectangle, parented into the canvas: its place among its siblings
  // decides when the model is drawn.
  GameObject* model = GameObject::Create("model", canvas->transform());
  MeshBuilder mb;
  mb.Box({1, 1, 1});
  model->AddComponent<MeshRenderer>()->mesh = mb.Build();
  AddImage(canvas, 0, 0, 10, 10);
  builder.Build();
  const auto& cmds = builder.commands();
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].kind, UiCommand::Kind::Sprites);
  EXPECT_EQ(cmds[1].kind, UiCommand::Kind::RawImage);
  // The command points to the texture name instead of holding it, hence the dereference.
  EXPECT_EQ(*cmds[1].texture, "portrait");
  EXPECT_EQ(cmds[2].kind, UiCommand::Kind::Model);
  EXPECT_EQ(cmds[2].model, model->GetComponent<MeshRenderer>());
  EXPECT_EQ(cmds[3].kind, UiCommand::Kind::Sprites);
  // The first image takes vertices 0 to 5 and six more come before the last run, so that run
  // starts at 12. Offsets keep counting through the whole batch, whatever commands lie between.
  EXPECT_EQ(cmds[3].first, 12u);
}

TEST_F(CanvasBuilderTest, TextIsPlacedByItsAlignmentInsideItsRectangle) {
  auto addText = [&](TextAnchor a) {
    GameObject* g = GameObject::CreateUI("label", canvas->transform());
    g->rectTransform()->Place({0, 0}, {0, 0}, {600, 300}, {0, 0});
    auto* t = g->AddComponent<Text>();
    t->text = "Merge";
    t->fontSize = 40;
    t->alignment = a;
    return t;
  };
  // One label is realigned and rebuilt by the same builder, so every build has to take up the new
  // alignment and drop the quads of the one before.
  Text* left = addText(TextAnchor::UpperLeft);
  builder.Build();
  Rect upperLeft = Bounds(builder.batch(), 0, builder.batch().size());
  left->alignment = TextAnchor::LowerRight;
  builder.Build();
  Rect lowerRight = Bounds(builder.batch(), 0, builder.batch().size());
  left->alignment = TextAnchor::MiddleCenter;
  builder.Build();
  Rect centre = Bounds(builder.batch(), 0, builder.batch().size());
  EXPECT_EQ(builder.batch().size(), 5u * 6u) << "one quad a letter";
  EXPECT_LT(upperLeft.x, 10);
  EXPECT_GT(upperLeft.y + upperLeft.height, 270);
  // The 6 allows for the border that glyph quads carry round the letters, which may stick out of
  // the rectangle.
  EXPECT_LE(upperLeft.y + upperLeft.height, 300 + 6);
  EXPECT_GT(lowerRight.x + lowerRight.width, 590);
  EXPECT_LT(lowerRight.y, 30);
  // The tolerance is wide because these are bounds of glyph quads, and the letters do not fill
  // their line evenly above and below.
  EXPECT_NEAR(centre.x + centre.width / 2, 300, 8);
  EXPECT_NEAR(centre.y + centre.height / 2, 150, 12);
  // The mode is stored as a float in the vertex, so the enum is cast before comparing.
  EXPECT_FLOAT_EQ(builder.batch().vertices[0].params.y, static_cast<float>(SpriteMode::Glyph));
}

TEST_F(CanvasBuilderTest, ACanvasScalerScalesTextAndCorners) {
  Camera::SetScreenSize({540, 960});
  canvas->AddComponent<CanvasScaler>();
  // The canvas was made for the 1000 by 2000 screen and had no scaler then; it is refreshed once
  // both the new size and the scaler are in place.
  canvas->GetComponent<Canvas>()->Refresh();
  GameObject* g = GameObject::CreateUI("label", canvas->transform());
  g->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {1000, 200});
  g->AddComponent<Text>()->text = "iiii";
  Image* img = AddImage(canvas, 0, 0, 200, 100);
  img->cornerRadius = 40;
  builder.Build();
  TextLayout full;
  UiResources::Get().font(false).Layout("iiii", 40, 0, full);
  Rect r = Bounds(builder.batch(), 0, 24);
  // The scale here is one half. The limit is 0.6 of the unscaled line, not 0.5, to leave room for
  // the border of the glyph quads.
  EXPECT_LT(r.width, full.lineWidths[0] * 0.6f) << "text shrinks with the canvas";
  // The four letters take 24 vertices, so vertex 24 is the image's first. Its radius of 40 is
  // halved to 20.
  EXPECT_NEAR(builder.batch().vertices[24].params.x, 20, 0.01f);
}
}  // namespace

struct FitCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  const char* text;
  Vec2 box;
  float fontSize;
  bool shrinks;
  // The exact number of lines, or -1 when the text only has to wrap onto more than one.
  int lines;
};
class TextFitTest : public CanvasBuilderTest, public ::testing::WithParamInterface<FitCase> {};
TEST_P(TextFitTest, LabelsFitTheirBoxes) {
  const FitCase& c = GetParam();
  GameObject* g = GameObject::CreateUI("label", canvas->transform());
  g->rectTransform()->Place({0, 0}, {0, 0}, c.box, {0, 0});
  auto* t = g->AddComponent<Text>();
  t->text = c.text;
  t->fontSize = c.fontSize;
  builder.Build();
  if (c.shrinks) {
    EXPECT_LT(t->shownFontSize(), c.fontSize);
    // Shrinking stops at the label's own minimum size, so the fitted size lies from minFontSize up
    // to, but not including, the size asked for.
    EXPECT_GE(t->shownFontSize(), t->minFontSize);
  } else {
    EXPECT_FLOAT_EQ(t->shownFontSize(), c.fontSize);
  }
  if (c.lines > 0) {
    EXPECT_EQ(t->shownLines(), c.lines);
  } else {
    EXPECT_GT(t->shownLines(), 1);
  }
  Rect drawn = Bounds(builder.batch(), 0, builder.batch().size());
  // Glyph quads carry a few pixels of outline border round the letters.
  EXPECT_GE(drawn.x, -6.0f);
  EXPECT_LE(drawn.x + drawn.width, c.box.x + 6.0f) << "nothing spills past the box";
  // A second build keeps the fitted size without fitting again, and a new text fits anew.
  float first = t->shownFontSize();
  builder.Build();
  EXPECT_FLOAT_EQ(t->shownFontSize(), first);
  // Short enough for the boxes here at full size. The size has to go back up to c.fontSize, which
  // shows that a fit starts from the size asked for and not from the last shrunken one.
  t->text = "ok";
  builder.Build();
  EXPECT_FLOAT_EQ(t->shownFontSize(), c.fontSize);
}
// In the third case two lines at size 36 would need about 72 in height against a box of 56, so the
// words shrink onto one line. A box 200 high has room for wrapped lines at size 40, so the fourth
// case keeps its size.
INSTANTIATE_TEST_SUITE_P(
    Fits, TextFitTest,
    ::testing::Values(FitCase{"ShortTextKeepsItsSize", "Crab", {300, 60}, 40, false, 1},
                      FitCase{"OneLongWordShrinksOntoOneLine", "LightingFish", {120, 50}, 40, true, 1},
                      FitCase{"TwoWordsTooTallToWrapShrinkOntoOneLine", "+1 Lightning Fish", {220, 56}, 36, true, 1},
                      FitCase{"WordsThatFitWhenWrappedWrap", "Merge stronger heroes", {260, 200}, 40, false, -1},
                      FitCase{"AParagraphTooTallShrinksButStillWraps",
                              "one two three four five six seven eight nine ten eleven twelve", {300, 100}, 40, true, -1}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

namespace {

// Plain panels and atlas-reading quads (text, pictures) are drawn in separate runs, so the panels skip
// the texture lookup; hierarchy order is kept across the runs.
TEST_F(CanvasBuilderTest, PanelsAndTextComeInSeparateRunsInHierarchyOrder) {
  AddImage(canvas, 0, 0, 100, 100);
  // Rounding does not end the flat run, since the corners come from vertex values and not from a
  // picture.
  AddImage(canvas, 0, 0, 100, 100)->cornerRadius = 10;
  GameObject* label = GameObject::CreateUI("label", canvas->transform());
  label->rectTransform()->Place({0, 0}, {0, 0}, {200, 60}, {0, 0});
  label->AddComponent<Text>()->text = "Hi";
  AddImage(canvas, 0, 0, 50, 50)->sprite = "coin";
  AddImage(canvas, 0, 0, 100, 100);
  builder.Build();
  const auto& cmds = builder.commands();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_TRUE(cmds[0].flat);
  EXPECT_EQ(cmds[0].count, 12u) << "both panels in one run";
  EXPECT_FALSE(cmds[1].flat) << "the text and the coin read the atlas";
  // The runs hold 12, 18 and 6 vertices: two panels, then two letters and the coin, then the last
  // panel. They start at 0, 12 and 30.
  EXPECT_EQ(cmds[1].first, 12u);
  EXPECT_TRUE(cmds[2].flat);
  // The last run has to end exactly at the end of the batch, or vertices would be left undrawn or
  // read past the end.
  EXPECT_EQ(cmds[2].first + cmds[2].count, builder.batch().size());
}

struct Occluder {
  const char* name;
  float alpha;
  float radius;
  const char* sprite;
  float side;
  // Whether the panel should be noted as hiding the world, which decides if one occluder is
  // expected or none.
  bool covers;
};
class OccluderTest : public CanvasBuilderTest, public ::testing::WithParamInterface<Occluder> {};

// Only what is sure to hide the 3D behind it is noted: opaque, untextured, big, its rounded corners left out.
TEST_P(OccluderTest, OnlyOpaquePlainPanelsHideTheWorld) {
  Image* img = AddImage(canvas, 100, 200, GetParam().side, GetParam().side, {0.2f, 0.3f, 0.4f, GetParam().alpha});
  img->cornerRadius = GetParam().radius;
  img->sprite = GetParam().sprite;
  builder.Build();
  ASSERT_EQ(builder.occluders().size(), GetParam().covers ? 1u : 0u);
  if (!GetParam().covers) return;
  // Held as two corners, low in x, y and high in z, w, not as a position and size. With side 400
  // and radius 40 it spans x 100 to 500 and y 240 to 560: trimming top and bottom by the radius
  // clears all four corners and keeps the full width.
  const Vec4 r = builder.occluders()[0];
  EXPECT_FLOAT_EQ(r.x, 100);
  EXPECT_FLOAT_EQ(r.z, 100 + GetParam().side);
  EXPECT_FLOAT_EQ(r.y, 200 + GetParam().radius);
  EXPECT_FLOAT_EQ(r.w, 200 + GetParam().side - GetParam().radius);
}

INSTANTIATE_TEST_SUITE_P(Panels, OccluderTest,
                         ::testing::Values(Occluder{"OpaquePanel", 1, 0, "", 400, true},
                                           Occluder{"RoundedPanelLeavesItsCornersOut", 1, 40, "", 400, true},
                                           Occluder{"RoundedSpritePanel", 1, 40, "rounded", 400, true},
                                           Occluder{"TranslucentShade", 0.7f, 0, "", 400, false},
                                           Occluder{"PictureMayHaveHoles", 1, 0, "circle", 400, false},
                                           Occluder{"TooSmallToBother", 1, 0, "", 40, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasBuilderTest, AFadedGroupHidesNothingAndRawImagesSayWhichTexturesShow) {
  GameObject* group = GameObject::CreateUI("group", canvas->transform());
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  // Opaque and large by itself, so it is the group's 0.5 that keeps it off the list.
  AddImage(group, 0, 0, 400, 400);
  GameObject* raw = GameObject::CreateUI("portrait", canvas->transform());
  raw->rectTransform()->Place({0, 0}, {0, 0}, {50, 50}, {0, 0});
  raw->AddComponent<RawImage>()->texture = "ItemRenderTextures/Crab";
  builder.Build();
  EXPECT_TRUE(builder.occluders().empty());
  // Shows() answers by texture name for what was just built, so it is asked after Build().
  EXPECT_TRUE(builder.Shows("ItemRenderTextures/Crab"));
  EXPECT_FALSE(builder.Shows("ItemRenderTextures/Shark")) << "its camera need not draw";
}

}  // namespace
