/*
 * Builds the screens and strips that show house ads, and runs their timers and buttons. The
 * helpers make images, labels and buttons under a parent; the Build functions assemble them under
 * a canvas root and attach a component with handles to the parts that change later. A full-screen
 * ad moves on through Advance, which drives the countdown, the reward and the close button, and it
 * ends in Close. A strip has no timer here and changes through Collapse, PlaceMrec and SetShown.
 */
#include "platform/ads/HouseAdViews.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

constexpr int kUiLayer = 5;  // the layer models drawn on a canvas use
const Color kShade{0.02f, 0.04f, 0.1f, 0.55f};

GameObject* Ui(const char* name, Transform* parent) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->SetLayer(kUiLayer);
  return g;
}

// Images ignore the pointer unless asked, so glows, badges and bars do not take presses meant for
// a button beneath them.
engine::Image* Box(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color, float radius = 0,
                   const char* sprite = "", bool catchesPointer = false) {
  GameObject* g = Ui(name, parent);
  g->rectTransform()->Place(anchor, pos, size);
  auto* img = g->AddComponent<engine::Image>();
  img->color = color;
  img->cornerRadius = radius;
  img->sprite = sprite;
  img->raycastTarget = catchesPointer;
  return img;
}

engine::Text* Label(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& text, float fontSize,
                    Color color = Color::White(), bool bold = true) {
  GameObject* g = Ui(name, parent);
  g->rectTransform()->Place(anchor, pos, size);
  auto* t = g->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->bold = bold;
  t->outlineColor = {0, 0, 0, 0.4f};
  return t;
}

engine::Button* PushButton(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color, const std::string& label,
                           float fontSize, float radius, bool shine = true) {
  // The image must catch the pointer because the Button sits on the same object and is pressed
  // through it.
  engine::Image* img = Box(name, parent, anchor, pos, size, color, radius, "", true);
  // The shine is a pill near the top: on a button 160 high it is 41.6 high, centred 32 below the
  // top edge, with a radius of 20.8, half its height.
  if (shine)
    Box("shine", img->transform(), {0.5f, 1}, {0, -size.y * 0.2f}, {size.x * 0.9f, size.y * 0.26f}, {1, 1, 1, 0.16f}, size.y * 0.13f);
  Label("label", img->transform(), {0.5f, 0.5f}, {0, 0}, size, label, fontSize);
  return img->gameObject()->AddComponent<engine::Button>();
}

// Full-screen ads ask for a scaler and lay out in canvas units. Strips pass false and work in
// pixels, because they multiply their sizes by Density themselves. The root outlives scene loads,
// so it has to be destroyed explicitly, as HouseAdScreen::Close does.
GameObject* CanvasRoot(const char* name, int sortingOrder, bool scaled) {
  GameObject* root = Ui(name, nullptr);
  if (scaled) root->AddComponent<engine::CanvasScaler>();
  root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  engine::KeepAcrossLoads(root);
  return root;
}

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The creative's picture on a soft glow, or a big title letter when it brings no art.
void Picture(Transform* parent, Vec2 pos, Vec2 size, const HouseAdCreative& creative) {
  // Both circles share the picture's centre: for a 720 picture the glow is 792 across and the disc
  // 619.2.
  Box("glow", parent, {0.5f, 0.5f}, pos, size * 1.1f, {1, 1, 1, 0.22f}, 0, "circle");
  Box("disc", parent, {0.5f, 0.5f}, pos, size * 0.86f, Darker(creative.background, 0.8f), 0, "circle");
  GameObject* picture = Ui("picture", parent);
  picture->rectTransform()->Place({0.5f, 0.5f}, pos, size);
  if (creative.buildPicture) {
    creative.buildPicture(picture->transform(), size);
  } else {
    Label("mark", picture->transform(), {0.5f, 0.5f}, {0, 0}, size, creative.title.substr(0, 1), size.y * 0.6f, creative.accent);
  }
}

}  // namespace

// --- full-screen ads ---------------------------------------------------------------------------------

HouseAdScreen* HouseAdScreen::Build(AdKind kind, const HouseAdCreative& creative) {
  // The creative is read only during this call, and the handlers below keep nothing of it, so a
  // reference from HouseAdCreatives::Next is enough. Timings and callbacks are not set here; the
  // caller can fill them in on the returned screen.
  GameObject* root = CanvasRoot("HouseAdScreen", kSortingOrder, true);
  Transform* t = root->transform();
  // The backdrop takes every touch, so nothing under the ad can be pressed.
  engine::Image* back = Box("backdrop", t, {0.5f, 0.5f}, {0, 0}, {4000, 4000}, creative.background, 0, "", true);
  back->rectTransform()->Stretch();
  Box("ray1", t, {0.5f, 0.5f}, {-320, 520}, {900, 900}, {1, 1, 1, 0.06f}, 0, "circle");
  Box("ray2", t, {0.5f, 0.5f}, {360, -260}, {1100, 1100}, {1, 1, 1, 0.05f}, 0, "circle");
  Box("floor", t, {0.5f, 0}, {0, 260}, {1400, 520}, Darker(creative.background, 0.75f), 0, "soft");

  Picture(t, {0, 240}, {720, 720}, creative);
  Label("adTitle", t, {0.5f, 0.5f}, {0, -250}, {1000, 150}, creative.title, 92);
  Label("adTagline", t, {0.5f, 0.5f}, {0, -360}, {960, 80}, creative.tagline, 46, {1, 1, 1, 0.9f}, false);

  auto* screen = root->AddComponent<HouseAdScreen>();
  screen->kind = kind;
  engine::Button* cta = PushButton("adCallToAction", t, {0.5f, 0.5f}, {0, -540}, {640, 160}, Color::FromHex(0x2ecc71),
                                   creative.callToAction, 64, 52);
  // With a handle instead of a raw pointer, a click that arrives after the screen is gone finds
  // null and does nothing.
  engine::Handle<HouseAdScreen> self(screen);
  cta->onClick.Add(screen, [self] {
    if (HouseAdScreen* s = self.Get(); s && s->onClicked) s->onClicked();
  });

  // The "Ad" mark every ad carries.
  engine::Image* badge = Box("adBadge", t, {0, 1}, {100, -80}, {120, 64}, kShade, 20);
  Label("label", badge->transform(), {0.5f, 0.5f}, {0, 0}, {120, 64}, "Ad", 40);

  if (kind == AdKind::AppOpen) {
    screen->closeButton = PushButton("adCloseButton", t, {0.5f, 1}, {0, -200}, {640, 110}, kShade, "Continue to app \u2192", 48, 55);
  } else {
    screen->closeButton = PushButton("adCloseButton", t, {1, 1}, {-100, -90}, {120, 120}, kShade, "\u00d7", 84, 60, false);
  }
  screen->closeButton->onClick.Add(screen, [self] {
    if (HouseAdScreen* s = self.Get()) s->Close();
  });

  // The ring has the place and size of the close button. Advance shows just one of the two, so the
  // cross appears where the countdown was.
  if (kind == AdKind::Interstitial) {
    engine::Image* ring = Box("adCountdown", t, {1, 1}, {-100, -90}, {120, 120}, kShade, 0, "circle");
    screen->countdown = ring->gameObject();
    screen->countdownText = Label("adCountdownText", ring->transform(), {0.5f, 0.5f}, {0, 0}, {120, 120}, "5", 60);
    Label("adCountdownHint", ring->transform(), {0, 0.5f}, {-180, 0}, {320, 60}, "Ad closes in", 36, {1, 1, 1, 0.85f}, false);
  }
  if (kind == AdKind::Rewarded) {
    engine::Image* bar = Box("adProgressBar", t, {0.5f, 0}, {0, 150}, {920, 44}, kShade, 22);
    engine::Image* fill = Box("adProgress", bar->transform(), {0.5f, 0.5f}, {0, 0}, {908, 32}, creative.accent, 16);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0;
    screen->progressFill = fill;
    screen->progressText = Label("adRewardText", t, {0.5f, 0}, {0, 230}, {920, 70}, "", 44);
  }
  return screen;
}

// The 1e-4 slack absorbs rounding in the summed frame times, so 4.99995 counts as 5. Kinds other
// than the interstitial can be closed from the start; a rewarded video closed early pays nothing,
// since onRewardEarned is called only from Advance.
bool HouseAdScreen::CanClose() const {
  if (kind == AdKind::Interstitial) return elapsed_ + 1e-4f >= closeAfterSeconds;
  return true;
}

// A zero step sets the close button, countdown and texts for the first time without using up ad
// time.
void HouseAdScreen::OnStart() { Advance(0); }

void HouseAdScreen::OnUpdate() {
  if (watchAtOnce) {
    WatchToEnd();
    return;
  }
  // Unscaled time keeps the ad running while the game's own time is slowed or stopped.
  Advance(engine::Time::unscaledDeltaTime());
}

void HouseAdScreen::Advance(float seconds) {
  // Once closed, a late step must not pay a reward.
  if (closed_) return;
  elapsed_ += seconds;
  if (engine::GameObject* g = countdown.Get()) g->SetActive(!CanClose());
  if (engine::Button* b = closeButton.Get()) b->gameObject()->SetActive(CanClose());
  // Texts change only when the whole seconds they show do: nothing is built on the other frames.
  int left = static_cast<int>(std::ceil(std::max(0.0f, (kind == AdKind::Rewarded ? videoSeconds : closeAfterSeconds) - elapsed_) - 1e-4f));
  // Seconds are rounded up, so 4.2 left shows 5. The 1e-4 taken off matches the slack in CanClose,
  // so the number reaches 0 just when closing becomes possible.
  bool changed = left != shownSeconds_;
  shownSeconds_ = left;
  if (engine::Text* t = countdownText.Get(); t && changed) t->text = std::to_string(left);
  if (kind != AdKind::Rewarded) return;
  // The floor of 0.01 keeps a videoSeconds of 0 from dividing by zero.
  float progress = std::min(1.0f, elapsed_ / std::max(0.01f, videoSeconds));
  if (engine::Image* fill = progressFill.Get()) fill->fillAmount = progress;
  if (progress >= 1.0f && !rewardEarned_) {
    // Set before the callback, so the reward is paid once even if the callback leads back into
    // Advance.
    rewardEarned_ = true;
    // Forces the new text: at 14.99995 of 15 seconds the label already reads 0, so the number need
    // not change when the reward comes.
    changed = true;
    if (onRewardEarned) onRewardEarned();
  }
  if (engine::Text* t = progressText.Get(); t && changed)
    t->text = rewardEarned_ ? "Reward earned! Close the video to collect it" : "Reward in " + std::to_string(left) + " s";
}

void HouseAdScreen::WatchToEnd() {
  if (closed_) return;
  // Lands 1 ms past the longer of the two times: with 5 and 15 set and 2 seconds gone, the step is
  // 13.001. A reward still due is paid inside this call, so onRewardEarned runs before onClosed.
  Advance(std::max({closeAfterSeconds, videoSeconds}) - elapsed_ + 0.001f);
  Close();
}

void HouseAdScreen::Close() {
  if (closed_) return;
  // Marked first, so an onClosed that calls Close again does nothing. onClosed is a member read
  // after Destroy, so this order relies on the component living until the function returns.
  closed_ = true;
  engine::Destroy(gameObject());
  if (onClosed) onClosed();
}

// --- banners and the MREC ------------------------------------------------------------------------------

float HouseAdStrip::Density() {
  // Pixels per density-independent unit, taken from the width alone so that a screen counts as
  // about 392.7 units wide: 1080 pixels give 2.75 and 540 give 1.375. The fallback covers a screen
  // with no size yet.
  Vec2 screen = engine::Camera::ScreenSize();
  return screen.x > 0 ? screen.x / (1080.0f / 2.75f) : 2.75f;
}

HouseAdStrip* HouseAdStrip::BuildBanner(const HouseAdCreative& creative, AdPosition edge, int heightDp, bool collapsible,
                                         Color background) {
  GameObject* root = CanvasRoot("HouseAdBanner", kSortingOrder, false);
  auto* strip = root->AddComponent<HouseAdStrip>();
  strip->collapsible = collapsible;
  float d = Density();
  float width = engine::Camera::ScreenSize().x;
  bool top = edge == AdPosition::TopCenter;
  float h = static_cast<float>(heightDp) * d;
  // Collapsible banners open enlarged; collapsing leaves the plain strip.
  float open = collapsible ? std::max(h, 250 * d) : h;
  // On a screen 1080 wide, a collapsible banner of 50 units has h = 137.5 and open = 687.5. The
  // anchor and sign hold the body against its edge: its centre lies 343.75 inside the screen.
  Vec2 anchor{0.5f, top ? 1.0f : 0.0f};
  float sign = top ? -1.0f : 1.0f;

  GameObject* body = Ui("bannerBody", root->transform());
  body->rectTransform()->Place(anchor, {0, sign * open * 0.5f}, {width, open});
  strip->body = body;
  engine::Image* back = Box("bannerBack", body->transform(), {0.5f, 0.5f}, {0, 0}, {width, open}, background, 0, "", true);
  back->rectTransform()->Stretch();
  // The line hangs from the side away from the screen edge, so it follows that side when the body
  // shrinks.
  Box("bannerEdge", body->transform(), {0.5f, top ? 0.0f : 1.0f}, {0, 0}, {width, 2 * d}, Darker(creative.background, 0.7f));
  float pic = std::min(open, h) * 0.84f;
  float row = top ? -h * 0.5f : h * 0.5f;  // the strip's own row inside the body, at the edge
  // The row's parts hang from the side at the screen edge, so they stay put when Collapse shrinks
  // the body towards it.
  Vec2 rowAnchor{0.5f, top ? 1.0f : 0.0f};
  engine::Image* icon =
      Box("bannerIcon", body->transform(), {0, rowAnchor.y}, {pic * 0.5f + 8 * d, row}, {pic, pic}, creative.background, pic * 0.22f);
  if (creative.buildPicture) {
    GameObject* picture = Ui("picture", icon->transform());
    picture->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {pic, pic});
    creative.buildPicture(picture->transform(), {pic, pic});
  }
  // In the same example the text starts at 148.5 and is 604.8 wide, so it ends at 753.3, clear of
  // the button that begins at 816. Font sizes follow the strip's height up to a cap.
  Label("bannerTitle", body->transform(), {0, rowAnchor.y}, {pic + 12 * d + width * 0.28f, row + h * 0.14f}, {width * 0.56f, h * 0.5f},
        creative.title, std::min(h * 0.3f, 18 * d), Color::FromHex(0x23324a))
      ->outlineColor = Color::Clear();
  engine::Text* line = Label("bannerTagline", body->transform(), {0, rowAnchor.y}, {pic + 12 * d + width * 0.28f, row - h * 0.2f},
                             {width * 0.56f, h * 0.4f}, creative.tagline, std::min(h * 0.2f, 12 * d), Color::FromHex(0x51657d), false);
  line->outlineColor = Color::Clear();
  engine::Image* mark = Box("adBadge", body->transform(), {0, rowAnchor.y}, {pic + 22 * d, row + h * 0.34f}, {22 * d, 13 * d},
                            Color::FromHex(0xffc93c), 3 * d);
  Label("label", mark->transform(), {0.5f, 0.5f}, {0, 0}, {22 * d, 13 * d}, "Ad", 9 * d, Color::FromHex(0x23324a));
  engine::Button* cta = PushButton("bannerCallToAction", body->transform(), {1, rowAnchor.y}, {-52 * d, row}, {88 * d, h * 0.64f},
                                   Color::FromHex(0x2ecc71), "OPEN", std::min(h * 0.3f, 16 * d), h * 0.2f);
  engine::Handle<HouseAdStrip> self(strip);
  cta->onClick.Add(strip, [self] {
    if (HouseAdStrip* s = self.Get(); s && s->onClicked) s->onClicked();
  });
  // A strip already 250 units high or more has open equal to h, so there is nothing to fold and no
  // button is made.
  if (collapsible && open > h) {
    // The enlarged part: the creative's picture and a button that folds it away.
    GameObject* big = Ui("bannerExpanded", body->transform());
    // Covers the body from its far side to the strip's row: 550 high in the example, which leaves
    // 137.5 for the row.
    big->rectTransform()->Place({0.5f, top ? 0.0f : 1.0f}, {0, sign * -(open - h) * 0.5f}, {width, open - h});
    Picture(big->transform(), {0, 0}, {(open - h) * 0.8f, (open - h) * 0.8f}, creative);
    engine::Button* collapse = PushButton("bannerCollapseButton", body->transform(), {1, top ? 0.0f : 1.0f},
                                          {-28 * d, sign * -18 * d}, {40 * d, 40 * d}, kShade, top ? "\u2191" : "\u2192", 22 * d, 20 * d);
    strip->collapseButton = collapse->gameObject();
    collapse->onClick.Add(strip, [self] {
      if (HouseAdStrip* s = self.Get()) s->Collapse();
    });
    strip->expanded = big;
    // Collapse has neither heightDp nor the edge, so it works from these two.
    strip->stripHeight = h;
    strip->edgeTop = top;
  }
  return strip;
}

HouseAdStrip* HouseAdStrip::BuildMrec(const HouseAdCreative& creative) {
  GameObject* root = CanvasRoot("HouseAdMrec", kSortingOrder, false);
  auto* strip = root->AddComponent<HouseAdStrip>();
  float d = Density();
  Vec2 size{300 * d, 250 * d};
  GameObject* body = Ui("mrecBody", root->transform());
  body->rectTransform()->Place({0, 1}, {size.x * 0.5f, -size.y * 0.5f}, size);
  strip->body = body;
  Box("mrecBack", body->transform(), {0.5f, 0.5f}, {0, 0}, size, creative.background, 6 * d, "", true);
  Picture(body->transform(), {0, 22 * d}, {150 * d, 150 * d}, creative);
  Label("mrecTitle", body->transform(), {0.5f, 0}, {0, 46 * d}, {280 * d, 40 * d}, creative.title, 20 * d);
  engine::Image* badge = Box("adBadge", body->transform(), {0, 1}, {18 * d, -12 * d}, {28 * d, 16 * d}, kShade, 4 * d);
  Label("label", badge->transform(), {0.5f, 0.5f}, {0, 0}, {28 * d, 16 * d}, "Ad", 11 * d);
  Box("mrecCta", body->transform(), {0.5f, 0}, {0, 16 * d}, {120 * d, 24 * d}, Color::FromHex(0x2ecc71), 12 * d);
  Label("mrecCtaText", body->transform(), {0.5f, 0}, {0, 16 * d}, {120 * d, 24 * d}, creative.callToAction, 13 * d);
  return strip;
}

// Takes the top-left corner in units from the screen's top-left, with y growing downward, hence
// the minus. At a density of 2.75 the size is 825 by 687.5, so (46, 100) puts the centre at (539,
// -618.75).
void HouseAdStrip::PlaceMrec(float xDp, float yDp) {
  engine::GameObject* b = body.Get();
  if (!b) return;
  float d = Density();
  Vec2 size{300 * d, 250 * d};
  b->rectTransform()->Place({0, 1}, {xDp * d + size.x * 0.5f, -(yDp * d + size.y * 0.5f)}, size);
}

void HouseAdStrip::Collapse() {
  // Folding happens once and one way: no code here opens the banner again.
  if (!collapsible || collapsed) return;
  collapsed = true;
  if (engine::GameObject* g = expanded.Get()) g->SetActive(false);
  if (engine::GameObject* g = collapseButton.Get()) g->SetActive(false);
  engine::GameObject* b = body.Get();
  if (!b) return;
  // The width is read afresh, as the screen may have changed since the build. Moving the centre to
  // half the strip's height keeps the body touching its edge.
  float width = engine::Camera::ScreenSize().x;
  b->rectTransform()->Place({0.5f, edgeTop ? 1.0f : 0.0f}, {0, (edgeTop ? -1.0f : 1.0f) * stripHeight * 0.5f}, {width, stripHeight});
}

// Switches the canvas root, so the whole strip goes or returns, and a collapsed banner comes back
// collapsed.
void HouseAdStrip::SetShown(bool shown) { gameObject()->SetActive(shown); }

}  // namespace platform
