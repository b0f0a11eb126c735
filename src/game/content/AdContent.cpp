/*
 * Supplies the game's own content to the advertising code: creatives for house ads, and the scene
 * objects that run ads. A creative carries texts, colours and a callback; the callback builds its
 * 3D animal only when it is called with a parent and a size, so registering creates no models. The
 * managers are placed separately, together with a hidden ad-break notice that its helper keeps a
 * reference to.
 */
#include "game/content/AdContent.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "game/ads/AppOpenAdsManager.h"
#include "game/ads/PopupDelayInterstitial.h"
#include "game/content/BattleUi.h"
#include "game/foundation/GameUtil.h"
#include "game/foundation/Layers.h"
#include "game/merge/HeroCreator.h"
#include "game/rewards/Popup.h"
#include "platform/ads/HouseAdCreative.h"

#include <exception>
#include <string>

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using game::AnimalType;

// One animal on a stage that faces the player, filling the picture.
std::function<void(Transform*, Vec2)> AnimalPicture(AnimalType type, float turn) {
  // Both values are captured by copy, so the callback stays valid after this function has
  // returned. Offsets and scale are fractions of the picture's height, which keeps the framing the
  // same at any size: a height of 500 puts the stage 110 down and 200 along negative z, at scale
  // 220.
  return [type, turn](Transform* picture, Vec2 size) {
    GameObject* stage = GameObject::Create("stage", picture);
    stage->SetLayer(foundation::Layers::UI);
    stage->transform()->SetLocalPosition({0, -size.y * 0.22f, -size.y * 0.4f});
    stage->transform()->SetLocalEulerAngles({-12, turn, 0});
    stage->transform()->SetLocalScale(Vec3(size.y * 0.44f));
    // A model that fails to build is logged and leaves an empty stage; the exception does not
    // reach the code that is putting the ad together.
    try {
      Transform* model = game::HeroCreator::CreateAnimal(type, stage->transform(), true);
      // The stage got its layer before the model existed, so the model has to be given the UI
      // layer itself.
      foundation::GameUtil::SetLayer(model->gameObject(), foundation::Layers::UI);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("house ad picture: ") + e.what());
    }
  };
}

// Anchors the text to the parent's centre, so pos is an offset from there and negative y goes
// down.
engine::Text* NoticeText(const char* name, Transform* parent, Vec2 pos, Vec2 size, const std::string& s, float fontSize, Color color) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->SetLayer(foundation::Layers::UI);
  g->rectTransform()->Place({0.5f, 0.5f}, pos, size);
  auto* t = g->AddComponent<engine::Text>();
  t->text = s;
  t->fontSize = fontSize;
  t->color = color;
  t->bold = true;
  return t;
}

// The ad-break notice on a canvas of its own that lives as long as its helper.
void BuildAdsDelayHelper() {
  GameObject* root = GameObject::CreateUI("AdsDelayHelper");
  root->SetLayer(foundation::Layers::UI);
  root->AddComponent<engine::CanvasScaler>();
  root->AddComponent<engine::Canvas>()->sortingOrder = 800;
  auto* helper = root->AddComponent<game::AdsDelayHelper>();

  GameObject* popupObject = GameObject::CreateUI("PopupDelayInterstitial", root->transform());
  popupObject->SetLayer(foundation::Layers::UI);
  popupObject->rectTransform()->Stretch();
  // A stretched dark image at 72 percent opacity dims whatever lies behind the panel.
  popupObject->AddComponent<engine::Image>()->color = {0.02f, 0.05f, 0.12f, 0.72f};
  GameObject* panel = battleui::UiBox("panel", popupObject->transform(), {0.5f, 0.5f}, {0, 0}, {820, 420}, Color::FromHex(0xfdf6e3), 56);
  battleui::UiBox("icon", panel->transform(), {0.5f, 1}, {0, -110}, {120, 120}, Color::FromHex(0x5c7cfa), 0, "video");
  NoticeText("title", panel->transform(), {0, -10}, {760, 100}, "Ad break", 76, Color::FromHex(0x23324a));
  NoticeText("hint", panel->transform(), {0, -110}, {760, 70}, "A short ad will play in a moment", 42, Color::FromHex(0x51657d));
  auto* anim = popupObject->AddComponent<game::PopupAnimation>();
  anim->content = panel->transform();
  // The animation does not follow the game's time scale, so a paused or slowed game does not hold
  // the notice up.
  anim->ignoreTimeScale = true;
  helper->PopupDelayInterstitial = popupObject->AddComponent<game::PopupDelayInterstitial>();
  // Hidden last, once its components exist and the helper holds the popup, so the notice starts
  // out of sight.
  popupObject->SetActive(false);
}

}  // namespace

void RegisterHouseAdCreatives() {
  std::vector<platform::HouseAdCreative> creatives;
  platform::HouseAdCreative merge;
  merge.title = "Merge the seas!";
  merge.tagline = "Three sea animals, one mighty hero";
  merge.background = Color::FromHex(0x1f6fa8);
  merge.accent = Color::FromHex(0xffc93c);
  // The second argument is the model's turn about the vertical axis in degrees; each creative uses
  // a slightly different one.
  merge.buildPicture = AnimalPicture(AnimalType::Shark, 210);
  // push_back copies the creative, so its fields must all be set before this line. This one leaves
  // callToAction at its default, while the other two set their own.
  creatives.push_back(merge);
  platform::HouseAdCreative whale;
  whale.title = "Free the Whale!";
  whale.tagline = "Win battles and unlock new animals";
  whale.callToAction = "PLAY FREE";
  whale.background = Color::FromHex(0x6c3fb5);
  whale.accent = Color::FromHex(0x7ee8fa);
  whale.buildPicture = AnimalPicture(AnimalType::Whale, 200);
  creatives.push_back(whale);
  platform::HouseAdCreative squid;
  squid.title = "Squid Squad";
  squid.tagline = "Stronger heroes every level";
  squid.callToAction = "GET IT NOW";
  squid.background = Color::FromHex(0xd9480f);
  squid.accent = Color::FromHex(0xffe066);
  squid.buildPicture = AnimalPicture(AnimalType::Squid, 190);
  creatives.push_back(squid);
  // The whole list is handed over in one call and moved, so the local vector must not be used
  // afterwards.
  platform::HouseAdCreatives::Set(std::move(creatives));
}

void AddAdManagers() {
  GameObject::Create("Ads")->AddComponent<game::Ads>();
  GameObject::Create("AppOpenAdsManager")->AddComponent<game::AppOpenAdsManager>();
  BuildAdsDelayHelper();
}

}  // namespace content
