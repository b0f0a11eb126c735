#include "game/content/LoadingOverlay.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/content/PopupKit.h"
#include "game/flow/BettwenLoading.h"
#include "game/flow/LoadingAppear.h"
#include "game/foundation/Layers.h"

#include <array>
#include <string>
#include <vector>

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using namespace popupkit;

// Above every screen and its dialogs, below the consent form (100), the ad-break notice, the MREC and
// the full-screen ads.
constexpr int kSortingOrder = 80;
constexpr int kTipCount = 6;

const Color kDeepTop = Color::FromHex(0x1f6fa8);
const Color kDeepBottom = Color::FromHex(0x06213d);

// Bubbles drifting up the backdrop, each at its own pace, coming round again from below.
class RisingBubbles : public engine::Behaviour {
 public:
  struct Bubble {
    engine::Handle<engine::RectTransform> rect;
    float speed;
  };
  std::vector<Bubble> bubbles;
  float bottom = -80, top = 2000;

  void OnUpdate() override {
    const float dt = engine::Time::unscaledDeltaTime();
    for (Bubble& b : bubbles) {
      engine::RectTransform* r = b.rect.Get();
      if (!r) continue;
      Vec2 p = r->anchoredPosition();
      p.y += b.speed * dt;
      if (p.y > top) p.y = bottom;
      r->SetAnchoredPosition(p);
    }
  }
};

// The tip changes with every transition, in turn: no random draw, so seeded runs stay as they were.
class LoadingTip : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> text;
  void OnEnable() override {
    if (engine::Text* t = text.Get()) t->text = engine::Localization::Get("loading_tip_" + std::to_string(next_ % kTipCount + 1));
    ++next_;
  }

 private:
  int next_ = 0;
};

void BuildBackdropParts(Transform* back);

// The backdrop's bands, light, reef and bubbles (some eighty parts) are made when the overlay first
// shows, by this creation hook: a run that never changes scene never builds them.
class Backdrop : public engine::Behaviour {
 public:
  void OnCreate() override { BuildBackdropParts(transform()); }
};

void BuildBackdrop(Transform* parent) {
  GameObject* back = Deco("background", parent, {0.5f, 0.5f}, {0, 0}, {0, 0}, kDeepBottom);
  back->rectTransform()->Stretch();
  // The overlay takes every press while it is up.
  back->GetComponent<engine::Image>()->raycastTarget = true;
  back->AddComponent<Backdrop>();
}

void BuildBackdropParts(Transform* backTransform) {
  GameObject* back = backTransform->gameObject();
  // Light from above: bands from the surface's blue down to the deep.
  constexpr int kBands = 32;
  for (int i = 0; i < kBands; ++i) {
    GameObject* band = Deco("band", back->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, engine::Lerp(kDeepBottom, kDeepTop, (i + 0.5f) / kBands));
    band->rectTransform()->SetAnchors({0, static_cast<float>(i) / kBands}, {1, static_cast<float>(i + 1) / kBands});
    band->rectTransform()->SetSizeDelta({0, 1});
  }
  // Soft shafts of light from the surface.
  const std::array<std::array<float, 3>, 3> shafts{{{-300, 260, 0.05f}, {120, 180, 0.04f}, {390, 120, 0.05f}}};
  for (const auto& s : shafts)
    Deco("lightShaft", back->transform(), {0.5f, 1}, {s[0], -520}, {s[1], 1040}, {1, 1, 1, s[2]}, s[1] * 0.5f);
  // Sand and a reef along the bottom.
  Deco("sand", back->transform(), {0.5f, 0}, {0, 60}, {1300, 240}, Color::FromHex(0x0b2f4f), 120);
  const std::array<std::array<float, 4>, 5> rocks{{{-430, 150, 220, 0}, {-250, 120, 150, 1}, {300, 140, 260, 0}, {470, 110, 170, 1}, {40, 95, 130, 1}}};
  for (const auto& r : rocks)
    Deco("reef", back->transform(), {0.5f, 0}, {r[0], r[1]}, {r[2], r[2] * 0.7f},
         r[3] > 0 ? Color::FromHex(0x114470) : Color::FromHex(0x0e3a60), r[2] * 0.35f, "circle");

  GameObject* field = GameObject::CreateUI("bubbles", back->transform());
  field->SetLayer(foundation::Layers::UI);
  field->rectTransform()->Stretch();
  auto* rising = field->AddComponent<RisingBubbles>();
  // x, start y, size, speed (canvas units a second).
  const std::array<std::array<float, 4>, 14> bubbles{{{-470, 200, 34, 110}, {-380, 900, 18, 150}, {-300, 1500, 46, 90},
                                                      {-210, 420, 22, 170}, {-120, 1200, 30, 120}, {-40, 1750, 16, 190},
                                                      {60, 650, 40, 100}, {150, 1350, 20, 160}, {240, 300, 28, 130},
                                                      {320, 1000, 52, 80}, {400, 1650, 24, 140}, {470, 560, 36, 115},
                                                      {-500, 1300, 14, 200}, {510, 1900, 18, 175}}};
  for (const auto& b : bubbles) {
    GameObject* bubble = Deco("bubble", field->transform(), {0.5f, 0}, {b[0], b[1]}, {b[2], b[2]}, {0.75f, 0.92f, 1, 0.16f}, 0, "circle");
    Deco("shine", bubble->transform(), {0.5f, 0.5f}, {-b[2] * 0.18f, b[2] * 0.18f}, {b[2] * 0.3f, b[2] * 0.3f}, {1, 1, 1, 0.35f}, 0, "circle");
    rising->bubbles.push_back({bubble->rectTransform(), b[3]});
  }
}

// The frame the MREC is placed in; the ad covers it when one is loaded.
engine::RectTransform* BuildAdFrame(Transform* parent) {
  GameObject* frame = Deco("adsPlactRect", parent, {0.5f, 0.5f}, {0, 90}, {880, 740}, {0.02f, 0.09f, 0.17f, 0.55f}, 40);
  Deco("adsFrameEdge", frame->transform(), {0.5f, 0.5f}, {0, 0}, {856, 716}, {1, 1, 1, 0.06f}, 30);
  Deco("adsFrameInner", frame->transform(), {0.5f, 0.5f}, {0, 0}, {840, 700}, {0.03f, 0.12f, 0.22f, 0.9f}, 26);
  Deco("adsIcon", frame->transform(), {0.5f, 0.5f}, {0, 30}, {150, 150}, {1, 1, 1, 0.12f}, 0, "play");
  UiText("adsHint", frame->transform(), {0.5f, 0.5f}, {0, -100}, {700, 60}, engine::Localization::Get("loading_ad"), 40,
         {1, 1, 1, 0.28f}, {0, 0, 0, 0});
  return frame->rectTransform();
}

}  // namespace

void EnsureLoadingOverlay() {
  if (game::BettwenLoading::HasInstance()) return;
  // Built inactive, so the overlay's creation hook finds its parts in place.
  GameObject* root = GameObject::CreateUI("BettwenLoading");
  root->SetActive(false);
  root->SetLayer(foundation::Layers::UI);
  root->AddComponent<engine::CanvasScaler>();
  root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;

  GameObject* group = GameObject::CreateUI("group", root->transform());
  group->SetLayer(foundation::Layers::UI);
  group->rectTransform()->Stretch();
  group->AddComponent<engine::CanvasGroup>();

  GameObject* contentObject = GameObject::CreateUI("content", group->transform());
  contentObject->SetLayer(foundation::Layers::UI);
  contentObject->rectTransform()->Stretch();
  auto* contentFade = contentObject->AddComponent<engine::CanvasGroup>();
  Transform* content = contentObject->transform();

  BuildBackdrop(content);
  UiText("loadingTitle", content, {0.5f, 1}, {0, -250}, {1000, 170}, "TIDEMERGE", 150, Color::FromHex(0xffe066), {0.02f, 0.1f, 0.2f, 0.8f});
  Deco("titleUnderline", content, {0.5f, 1}, {0, -350}, {360, 10}, {1, 0.88f, 0.4f, 0.5f}, 5);
  engine::RectTransform* adPlace = BuildAdFrame(content);

  engine::Text* tip = UiText("loadingTip", content, {0.5f, 0}, {0, 470}, {900, 120}, "", 46, {1, 1, 1, 0.92f}, {0, 0, 0, 0.45f});
  tip->gameObject()->AddComponent<LoadingTip>()->text = tip;

  // The bar: a dark track, the gold fill with a shine along its top, the label and the percentage.
  engine::Text* label = UiText("loadingLabel", content, {0.5f, 0}, {-220, 370}, {420, 70}, engine::Localization::Get("loading"), 48, Color::White());
  label->alignment = engine::TextAnchor::MiddleLeft;
  engine::Text* percent = UiText("loadingPercent", content, {0.5f, 0}, {280, 370}, {300, 70}, "0%", 48, kGold);
  percent->alignment = engine::TextAnchor::MiddleRight;
  GameObject* track = Deco("loadingTrack", content, {0.5f, 0}, {0, 290}, {860, 72}, Color::FromHex(0x041628), 36);
  Deco("loadingTrackEdge", track->transform(), {0.5f, 0.5f}, {0, 0}, {848, 60}, Color::FromHex(0x0b2a47), 30);
  GameObject* fillObject = Deco("fillImage", track->transform(), {0.5f, 0.5f}, {0, 0}, {836, 48}, kGold, 24);
  auto* fill = fillObject->GetComponent<engine::Image>();
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillAmount = 0;
  GameObject* shineObject = Deco("fillShine", fillObject->transform(), {0.5f, 1}, {0, -12}, {816, 12}, {1, 1, 1, 0.35f}, 6);
  auto* shine = shineObject->GetComponent<engine::Image>();
  shine->type = engine::ImageType::Filled;
  shine->fillMethod = engine::FillMethod::Horizontal;
  shine->fillAmount = 0;
  auto* appear = group->AddComponent<game::LoadingAppear>();
  appear->content = contentFade;
  appear->fill = fill;
  appear->percentText = percent;
  appear->shine = shine;
  appear->label = label;
  appear->labelText = label->text;

  auto* loading = root->AddComponent<game::BettwenLoading>();
  loading->fillImage = fill;
  loading->group = group;
  loading->adsPlactRect = adPlace;
  root->SetActive(true);
}

}  // namespace content
