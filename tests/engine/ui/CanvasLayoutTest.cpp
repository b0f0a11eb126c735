// The scaler's fit to the screen, anchored layout, and screen <-> rectangle conversions.
#include "engine/ui/UiFixture.h"

#include "engine/World.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>
#include <functional>
#include <string>

using namespace engine;
using uitest::UiTest;

namespace {
// Compares each axis by itself, with room for the rounding that scaling and rotating add.
void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}
}  // namespace

// A match of 0 follows the width, 1 the height, and values between blend the two ratios by
// multiplying, not by averaging. In landscape the ratios are 1920 / 1080 = 1.78 and 1080 / 1920 =
// 0.56: at 0.5 their product gives 1, where a plain average would give 1.17.
TEST(CanvasScalerTest, ScalesTheReferenceResolutionToTheScreen) {
  CanvasScaler s;
  struct Case {
    Vec2 screen;
    float match, scale;
  } cases[] = {
      {{1080, 1920}, 0.5f, 1.0f},  {{540, 960}, 0.5f, 0.5f},  {{540, 960}, 0.0f, 0.5f},
      {{2160, 3840}, 1.0f, 2.0f},  {{1920, 1080}, 0.5f, 1.0f},  // landscape: the width and height pulls cancel
      {{1920, 1080}, 0.0f, 1920.0f / 1080.0f}, {{1920, 1080}, 1.0f, 1080.0f / 1920.0f},
      {{0, 0}, 0.5f, 1.0f},  // no screen (minimised): no collapse
  };
  // One scaler serves all the cases, so an answer kept from the last screen or match must not leak
  // into the next.
  for (const Case& c : cases) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ScaleFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  s.matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(s.ScaleFor({1080, 1920}), 1.0f, 1e-4f);
  s.referenceResolution = {540, 960};  // the same screen, a new reference: worked out again
  EXPECT_NEAR(s.ScaleFor({1080, 1920}), 2.0f, 1e-4f);
  s.referenceResolution = {0, 1920};
  // A reference with no width cannot be divided by, so the scale falls back to 1.
  EXPECT_EQ(s.ScaleFor({1080, 1920}), 1.0f);
}

TEST_F(UiTest, TheCanvasCoversTheScreenAtItsScale) {
  struct Case {
    Vec2 screen;
    float scale;
    Vec2 canvasSize;
  } cases[] = {{{1080, 1920}, 1, {1080, 1920}}, {{540, 960}, 0.5f, {1080, 1920}}, {{1920, 1080}, 1, {1920, 1080}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.x);
    Camera::SetScreenSize(c.screen);
    GameObject* canvas = MakeCanvas();
    // The position is the centre of the box, so it spans 0 to 100 on both axes of the canvas.
    GameObject* corner = MakeBox("corner", canvas, {50, 50}, {100, 100});
    GameObject* full = GameObject::CreateUI("full", canvas->transform());
    full->rectTransform()->Stretch();
    auto* cv = canvas->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(cv->scaleFactor(), c.scale);
    EXPECT_FLOAT_EQ(RectTransformUtility::ScaleFactorOf(corner->transform()), c.scale);
    // The canvas measures the screen divided by the scale: 540 / 0.5 = 1080 wide and 960 / 0.5 =
    // 1920 high.
    ExpectNear(canvas->rectTransform()->rect().size(), c.canvasSize);
    Rect fr = full->rectTransform()->WorldRect();
    ExpectNear(fr.min(), {0, 0});
    ExpectNear(fr.max(), c.screen);
    // 100 canvas units in from the bottom-left corner is 100 * scale pixels on the screen.
    Rect cr = corner->rectTransform()->WorldRect();
    ExpectNear(cr.min(), {0, 0});
    ExpectNear(cr.size(), Vec2(100, 100) * c.scale);
    Destroy(canvas);
    Frames(1);
  }
}

TEST_F(UiTest, TheCanvasFollowsAChangeOfScreenSize) {
  GameObject* canvas = MakeCanvas();
  GameObject* top = GameObject::CreateUI("top", canvas->transform());
  top->rectTransform()->Place({0.5f, 1}, {0, -50}, {200, 100});
  // The anchor is the middle of the top edge, (540, 1920), and the centre hangs 50 below it.
  ExpectNear(top->rectTransform()->WorldRect().center(), {540, 1870});
  Camera::SetScreenSize({540, 960});
  Frames(1);
  // At scale 0.5 the drop of 50 units is 25 pixels: 960 - 25 = 935. The frame in between is what
  // fits the canvas to the new screen.
  ExpectNear(top->rectTransform()->WorldRect().center(), {270, 935});
}

TEST_F(UiTest, AnchorsAndPivotPlaceElements) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = GameObject::CreateUI("panel", canvas->transform());
  panel->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {600, 400});  // spans (240..840, 760..1160)
  // Expected rectangles are x, y, width and height on the screen. The size is added to the span
  // between the anchors: in the fourth case 600 - 20 = 580 by 400 - 40 = 360. With both anchors at
  // one point the span is 0 and the size stands alone, as in the second case, whose corner is at
  // 840 - 100 = 740 and 1160 - 50 = 1110.
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect want;
  } cases[] = {
      {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {250, 780, 100, 50}},
      {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {740, 1110, 100, 50}},
      {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {100, 50}, {490, 760, 100, 50}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {250, 780, 580, 360}},  // stretched with insets
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 30}, {240, 770, 600, 30}},        // a bar along the bottom
  };
  GameObject* child = GameObject::CreateUI("child", panel->transform());
  for (const Case& c : cases) {
    RectTransform* rt = child->rectTransform();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.size);
    rt->SetAnchoredPosition(c.pos);
    // Read straight after the setters with no frame between, so a rectangle must be up to date as
    // soon as it is asked for.
    Rect r = rt->WorldRect();
    ExpectNear(r.min(), c.want.min());
    ExpectNear(r.size(), c.want.size());
    // The world position is the pivot's point.
    Vec3 p = rt->position();
    ExpectNear({p.x, p.y}, c.want.min() + c.pivot * c.want.size());
  }
  // Resizing the parent moves and stretches what is anchored to it.
  panel->rectTransform()->SetSizeDelta({800, 400});
  // The child still has the anchors of the last case, the whole width of the bottom edge, so it
  // grows to 800 while its height stays 30.
  ExpectNear(child->rectTransform()->WorldRect().size(), {800, 30});
}

TEST_F(UiTest, ScreenAndLocalPointsConvertBothWays) {
  Camera::SetScreenSize({540, 960});
  GameObject* canvas = MakeCanvas();
  GameObject* panel = MakeBox("panel", canvas, {540, 960}, {400, 200});
  RectTransform* rt = panel->rectTransform();
  // Moving the pivot to the corner makes local points run from (0, 0) to (400, 200). The turn and
  // the uneven scale that follow mean the way back has to undo a full transform, not just an
  // offset.
  rt->SetPivot({0, 0});
  rt->SetLocalEulerAngles({0, 0, 30});
  rt->SetLocalScale({2, 1, 1});
  // The last point lies outside the rectangle: it still converts, and the containment test must
  // then say no.
  for (Vec2 local : {Vec2(0, 0), Vec2(10, 20), Vec2(399, 199), Vec2(-50, 300)}) {
    Vec2 screen = RectTransformUtility::LocalPointToScreenPoint(rt, local);
    Vec2 back;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPoint(rt, screen, back));
    ExpectNear(back, local);
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, screen), rt->rect().Contains(local));
  }
  // The pivot sits at the anchored point, at half scale: the middle of the screen.
  ExpectNear(RectTransformUtility::LocalPointToScreenPoint(rt, {0, 0}), {270, 480});

  // Nothing to convert against: a rectangle scaled to nothing, or none.
  rt->SetLocalScale({0, 0, 1});
  // Starts with a value no conversion here would give, to show that a failed call leaves the
  // result alone.
  Vec2 out{7, 7};
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPoint(rt, {270, 480}, out));
  EXPECT_EQ(out, Vec2(7, 7));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {270, 480}));
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPoint(nullptr, {0, 0}, out));
}

namespace {
// The size and local position worked out from scratch, up the parents, as a layout must give them.
Vec2 SizeFromScratch(const Transform* t) {
  // A null parent or a plain transform fails the cast and counts as having no size, which also
  // ends the climb.
  auto* rt = dynamic_cast<const RectTransform*>(t);
  if (!rt) return {0, 0};
  auto* p = dynamic_cast<const RectTransform*>(rt->parent());
  // The size is the rectangle's own delta plus its share of the parent, so the parent's size is
  // needed first.
  return rt->sizeDelta() + (rt->anchorMax() - rt->anchorMin()) * (p ? SizeFromScratch(p) : Vec2(0, 0));
}
// Gives the position measured from the parent's pivot. Under a parent that is not a rectangle it
// is just the anchored position.
Vec2 LocalFromScratch(const RectTransform* rt) {
  Vec2 local = rt->anchoredPosition();
  if (auto* p = dynamic_cast<const RectTransform*>(rt->parent())) {
    Vec2 size = SizeFromScratch(p);
    // The anchor point, as a fraction of the parent. Between spread anchors it sits where the
    // rectangle's own pivot falls.
    Vec2 ref = rt->anchorMin() + (rt->anchorMax() - rt->anchorMin()) * rt->pivot();
    // Goes from the parent's pivot to its lower corner, then out to the anchor point. For a 600 by
    // 400 parent with a central pivot and an anchor at (1, 1): -300 + 600 = 300 and -200 + 400 =
    // 200.
    local += -p->pivot() * size + ref * size;
  }
  return local;
}
}  // namespace

// Runs a chain of changes, each on top of the ones before, and after each compares every rectangle
// with an answer worked out without any kept values. The order of the steps matters, because the
// leaf moves between parents and later steps rely on where it was left.
TEST_F(UiTest, EveryChangeAboveOrAtARectangleReachesItsKeptSize) {
  GameObject* canvas = MakeCanvas();
  GameObject* top = GameObject::CreateUI("top", canvas->transform());
  top->rectTransform()->Stretch(10, 20, 30, 40);
  GameObject* mid = GameObject::CreateUI("mid", top->transform());
  mid->rectTransform()->SetAnchors({0.1f, 0.2f}, {0.9f, 0.7f});
  GameObject* leaf = GameObject::CreateUI("leaf", mid->transform());
  leaf->rectTransform()->SetAnchors({0, 0}, {1, 1});
  leaf->rectTransform()->SetSizeDelta({-8, -6});
  GameObject* other = GameObject::CreateUI("other", canvas->transform());
  other->rectTransform()->Place({0.25f, 0.75f}, {3, 4}, {333, 222}, {0, 1});
  // Has no rectangle, so a leaf below it must fall back to its own size delta.
  GameObject* plain = GameObject::Create("plain", canvas->transform());
  GameObject* nodes[] = {canvas, top, mid, leaf, other};

  struct Step {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"built", [] {}},
      {"the top resized", [&] { top->rectTransform()->SetSizeDelta({-100, -50}); }},
      {"the top placed", [&] { top->rectTransform()->Place({0.5f, 0.5f}, {7, 9}, {700, 900}, {0.2f, 0.8f}); }},
      {"the middle re-anchored", [&] { mid->rectTransform()->SetAnchorMax({1, 0.5f}); }},
      {"the middle's pivot", [&] { mid->rectTransform()->SetPivot({0, 1}); }},
      {"the middle's size", [&] { mid->rectTransform()->SetSizeDelta({40, -30}); }},
      {"the leaf under another rectangle", [&] { leaf->transform()->SetParent(other->transform(), false); }},
      {"the other resized with the leaf in it", [&] { other->rectTransform()->SetSizeDelta({120, 80}); }},
      {"the leaf under a plain transform", [&] { leaf->transform()->SetParent(plain->transform(), false); }},
      {"the leaf at the root", [&] { leaf->transform()->SetParent(nullptr, false); }},
      {"the leaf back in the middle", [&] { leaf->transform()->SetParent(mid->transform(), false); }},
      {"a new screen", [&] {
         // A new screen size reaches the canvas in the next frame, so these steps run one before
         // the checks. The other steps are checked at once.
         Camera::SetScreenSize({720, 1280});
         Frames(1);
       }},
      {"a screen of another shape", [&] {
         Camera::SetScreenSize({1920, 1080});
         Frames(1);
       }},
  };
  for (const Step& s : steps) {
    s.change();
    // All the rectangles are checked, not just the changed one, so a stale size further down the
    // tree shows up too.
    for (GameObject* g : nodes) {
      SCOPED_TRACE(std::string(s.name) + ": " + g->name());
      RectTransform* rt = g->rectTransform();
      // Equality is exact, so the kept size must come from the same arithmetic as above and not
      // merely land close to it.
      EXPECT_EQ(rt->rect().size(), SizeFromScratch(rt));
      EXPECT_EQ(rt->rect().min(), -rt->pivot() * SizeFromScratch(rt));
      if (g != canvas) {
        EXPECT_EQ(Vec2(rt->localPosition()), LocalFromScratch(rt));
      }
    }
  }
}

// The canvas, not the caller, owns its rectangle: whatever is set by hand lasts until the next
// frame. Each case disturbs one part of it, and the same values must be back afterwards.
TEST_F(UiTest, ACanvasMovedByHandIsFittedAgainNextFrame) {
  struct Case {
    const char* name;
    std::function<void(RectTransform*)> move;
  } cases[] = {
      {"anchors", [](RectTransform* rt) { rt->SetAnchors({0.5f, 0.5f}, {1, 1}); }},
      {"pivot", [](RectTransform* rt) { rt->SetPivot({0, 0}); }},
      {"size", [](RectTransform* rt) { rt->SetSizeDelta({10, 10}); }},
      {"position", [](RectTransform* rt) { rt->SetAnchoredPosition({1, 2}); }},
      {"scale", [](RectTransform* rt) { rt->SetLocalScale({3, 3, 1}); }},
      {"placed", [](RectTransform* rt) { rt->Place({1, 0}, {5, 5}, {50, 60}, {0, 1}); }},
  };
  Camera::SetScreenSize({540, 960});
  GameObject* canvas = MakeCanvas();
  GameObject* top = GameObject::CreateUI("top", canvas->transform());
  top->rectTransform()->Place({0.5f, 1}, {0, -50}, {200, 100});
  // Lets the canvas settle on this screen first, so that the cases test a refit and not the first
  // fit.
  Frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.move(canvas->rectTransform());
    // The screen has not changed here, so the refit has to notice the altered rectangle itself.
    Frames(1);
    RectTransform* rt = canvas->rectTransform();
    EXPECT_EQ(rt->sizeDelta(), Vec2(1080, 1920));
    // The middle of the 540 by 960 screen, in pixels, while the size above is in canvas units:
    // 1080 * 0.5 = 540.
    EXPECT_EQ(rt->anchoredPosition(), Vec2(270, 480));
    EXPECT_EQ(rt->localScale(), Vec3(0.5f, 0.5f, 1));
    EXPECT_EQ(rt->pivot(), Vec2(0.5f, 0.5f));
    // What hangs below the canvas must return as well: 50 units under the top edge is 960 - 25 =
    // 935.
    ExpectNear(top->rectTransform()->WorldRect().center(), {270, 935});
  }
}
