#include "game/content/BattlePopups.h"
#include "game/content/BattleUi.h"
#include "game/content/PopupKit.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/battle/Cage.h"
#include "game/foundation/GameUtil.h"
#include "game/foundation/Layers.h"
#include "game/rewards/LosePopup.h"
#include "game/rewards/Popup.h"
#include "game/rewards/UIRewardAnimal.h"
#include "game/rewards/WinPopup.h"

#include <string>

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

constexpr int kUiLayer = foundation::Layers::UI;

using battleui::UiBox;
using popupkit::kGreen;
using popupkit::kGold;
using popupkit::kCream;
using popupkit::kInk;
using popupkit::Deco;
using popupkit::ModelStage;
using popupkit::PopupFrame;
using popupkit::UiButton;
using popupkit::UiText;

game::UIRewardAnimal* RewardTile(const char* name, Transform* parent, Vec2 pos) {
  GameObject* tile = GameObject::CreateUI(name, parent);
  tile->SetLayer(kUiLayer);
  tile->rectTransform()->Place({0.5f, 0.5f}, pos, {350, 420});
  Transform* t = tile->transform();
  Deco("card", t, {0.5f, 0.5f}, {0, 0}, {350, 420}, Color::FromHex(0x8fd3f4), 44);
  Deco("sea", t, {0.5f, 0.5f}, {0, 24}, {318, 340}, Color::FromHex(0xc9ecfb), 36);
  Deco("glow", t, {0.5f, 0.5f}, {0, 40}, {240, 240}, {1, 1, 1, 0.55f}, 0, "circle");
  auto* tileComp = tile->AddComponent<game::UIRewardAnimal>();
  tileComp->holder = ModelStage(t, {0, -40, -200}, 165);
  GameObject* plate = Deco("namePlate", t, {0.5f, 0}, {0, 44}, {310, 76}, Color::FromHex(0x1d3557), 38);
  tileComp->nameText = UiText("nameText", plate->transform(), {0.5f, 0.5f}, {0, 0}, {300, 76}, "+1 Crab", 44);
  GameObject* badge = Deco("newIcon", t, {0, 1}, {56, -26}, {120, 58}, Color::FromHex(0xff4d5e), 29);
  UiText("label", badge->transform(), {0.5f, 0.5f}, {0, 0}, {120, 58}, "NEW", 34);
  badge->SetActive(false);
  tileComp->newIcon = badge;
  return tileComp;
}

game::WinPopup* BuildWinPopup(Transform* parent) {
  GameObject* root = GameObject::CreateUI("WinPopup", parent);
  Transform* panel = PopupFrame(root, {940, 1320}, kGold, "VICTORY!");
  auto* win = root->AddComponent<game::WinPopup>();

  UiText("subtitle", panel, {0.5f, 1}, {0, -215}, {820, 70}, "Your rewards", 50, kInk, Color::Clear());
  win->rewardAnimal1 = RewardTile("rewardAnimal1", panel, {-190, 180});
  win->rewardAnimal2 = RewardTile("rewardAnimal2", panel, {190, 180});

  GameObject* coins = Deco("coinPlate", panel, {0.5f, 0.5f}, {0, -130}, {520, 130}, Color::FromHex(0x1d3557), 65);
  Deco("coinIcon", coins->transform(), {0, 0.5f}, {80, 0}, {100, 100}, kGold, 0, "coin");
  win->coinText = UiText("coinText", coins->transform(), {0.5f, 0.5f}, {50, 0}, {360, 120}, "0", 84, kGold, {0, 0, 0, 0.5f});

  // On level 1 the one collect button takes the video button's place.
  win->rewardButton = UiButton("rewardButton", panel, {0.5f, 0}, {0, 330}, {680, 170}, kGreen, "CLAIM x2", 68, "video");
  win->nothankButtonLevel1 = UiButton("nothankButtonLevel1", panel, {0.5f, 0}, {0, 330}, {680, 170}, kGreen, "COLLECT", 72);
  win->nothankButton = UiButton("nothankButton", panel, {0.5f, 0}, {0, 140}, {460, 120}, Color::FromHex(0x5c7cfa), "COLLECT", 54);

  // The cage scene of a newly unlocked kind, shown over the shade while the panel waits.
  GameObject* cageGroup = GameObject::CreateUI("cageGroup", root->transform());
  cageGroup->SetLayer(kUiLayer);
  cageGroup->rectTransform()->Stretch();
  UiText("cageTitle", cageGroup->transform(), {0.5f, 0.5f}, {0, 520}, {1000, 140}, "NEW ANIMAL!", 110, kGold, {0, 0, 0, 0.6f});
  Deco("cageGlow", cageGroup->transform(), {0.5f, 0.5f}, {0, 40}, {760, 760}, {1, 0.95f, 0.7f, 0.25f}, 0, "circle");
  Transform* cageHolder = ModelStage(cageGroup->transform(), {0, -260, -300}, 1, {-10, 180, 0});
  cageHolder->SetLocalScale(Vec3(320));
  if (const engine::Prefab* prefab = engine::Resources::LoadPrefab("Cage")) {
    GameObject* cage = engine::Instantiate(*prefab, cageHolder);
    foundation::GameUtil::SetLayer(cage, kUiLayer);
    win->cage = cage->GetComponent<game::Cage>();
  }
  win->cageHolder = cageHolder;
  win->cageGroup = cageGroup;
  root->SetActive(false);
  return win;
}

game::LosePopup* BuildLosePopup(Transform* parent) {
  GameObject* root = GameObject::CreateUI("LosePopup", parent);
  Transform* panel = PopupFrame(root, {940, 1240}, Color::FromHex(0xff6b6b), "DEFEAT");
  auto* lose = root->AddComponent<game::LosePopup>();

  UiText("subtitle", panel, {0.5f, 1}, {0, -220}, {840, 70}, "The enemies were too strong", 48, kInk, Color::Clear());
  UiText("hint", panel, {0.5f, 1}, {0, -290}, {840, 60}, "Merge stronger heroes and retry", 40, Color::FromHex(0x51657d),
         Color::Clear());
  // Behind the gift card, seen when there is no gift.
  GameObject* tip = Deco("tip", panel, {0.5f, 0.5f}, {0, 55}, {280, 280}, Color::FromHex(0xffe3e3), 0, "circle");
  Deco("icon", tip->transform(), {0.5f, 0.5f}, {0, 0}, {170, 170}, Color::FromHex(0xff6b6b), 0, "sword");

  // The consolation animal: only its label says whether one was given.
  GameObject* gift = GameObject::CreateUI("gift", panel);
  gift->SetLayer(kUiLayer);
  gift->rectTransform()->Place({0.5f, 0.5f}, {0, 45}, {380, 420});
  Deco("card", gift->transform(), {0.5f, 0.5f}, {0, 0}, {360, 400}, Color::FromHex(0x8fd3f4), 44);
  Deco("sea", gift->transform(), {0.5f, 0.5f}, {0, 24}, {328, 320}, Color::FromHex(0xc9ecfb), 36);
  Deco("glow", gift->transform(), {0.5f, 0.5f}, {0, 44}, {230, 230}, {1, 1, 1, 0.55f}, 0, "circle");
  lose->holder = ModelStage(gift->transform(), {0, -30, -200}, 170);
  GameObject* plate = Deco("namePlate", gift->transform(), {0.5f, 0}, {0, 56}, {320, 76}, Color::FromHex(0x1d3557), 40);
  lose->animalNameText = UiText("animalNameText", plate->transform(), {0.5f, 0.5f}, {0, 0}, {310, 76}, "+1 Crab", 44);
  lose->consolationGroup = gift;
  GameObject* giftTag = Deco("giftTag", gift->transform(), {0.5f, 1}, {0, -10}, {280, 60}, kGreen, 32);
  UiText("label", giftTag->transform(), {0.5f, 0.5f}, {0, 0}, {280, 60}, "FREE GIFT", 36);

  lose->replayButton = UiButton("replayButton", panel, {0.5f, 0}, {0, 320}, {680, 170}, Color::FromHex(0xf7a325), "REPLAY", 72, "play");
  lose->homeButton = UiButton("homeButton", panel, {0.5f, 0}, {0, 130}, {460, 120}, Color::FromHex(0x5c7cfa), "HOME", 56, "back");
  root->SetActive(false);
  return lose;
}

}  // namespace

BattlePopups BuildBattlePopups(Transform* parent) {
  BattlePopups popups;
  popups.win = BuildWinPopup(parent);
  popups.lose = BuildLosePopup(parent);
  return popups;
}

}  // namespace content
