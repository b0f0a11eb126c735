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

// A reward card `size` big, laid out as the 350x420 design scaled to fit.
game::UIRewardAnimal* RewardTile(const char* name, Transform* parent, Vec2 pos, Vec2 size) {
  const float k = size.x / 350;
  GameObject* tile = GameObject::CreateUI(name, parent);
  tile->SetLayer(kUiLayer);
  tile->rectTransform()->Place({0.5f, 0.5f}, pos, size);
  Transform* t = tile->transform();
  Deco("card", t, {0.5f, 0.5f}, {0, 0}, size, Color::FromHex(0x8fd3f4), 44 * k);
  Deco("sea", t, {0.5f, 0.5f}, {0, 24 * k}, {size.x - 32 * k, size.y - 80 * k}, Color::FromHex(0xc9ecfb), 36 * k);
  Deco("glow", t, {0.5f, 0.5f}, {0, 40 * k}, {240 * k, 240 * k}, {1, 1, 1, 0.55f}, 0, "circle");
  auto* tileComp = tile->AddComponent<game::UIRewardAnimal>();
  tileComp->holder = ModelStage(t, {0, -40 * k, -200}, 165 * k);
  GameObject* plate = Deco("namePlate", t, {0.5f, 0}, {0, 44 * k}, {310 * k, 76 * k}, Color::FromHex(0x1d3557), 38 * k);
  tileComp->nameText = UiText("nameText", plate->transform(), {0.5f, 0.5f}, {0, 0}, {300 * k, 76 * k}, "+1 Crab", 44 * k);
  GameObject* badge = Deco("newIcon", t, {0, 1}, {56 * k, -26 * k}, {120 * k, 58 * k}, Color::FromHex(0xff4d5e), 29 * k);
  UiText("label", badge->transform(), {0.5f, 0.5f}, {0, 0}, {120 * k, 58 * k}, "NEW", 34 * k);
  badge->SetActive(false);
  tileComp->newIcon = badge;
  return tileComp;
}

game::WinPopup* BuildWinPopup(Transform* parent) {
  GameObject* root = GameObject::CreateUI("WinPopup", parent);
  // The panel stands above the reach of an enlarged bottom banner (250 dp, about 36% of the screen's
  // height, from 0 to ~690 units) and below the coin bar the coins fly into: 700 to 1700.
  Transform* panel = PopupFrame(root, {940, 1000}, kGold, "VICTORY!");
  panel->gameObject()->rectTransform()->Place({0.5f, 0.5f}, {0, 240}, {940, 1000});
  auto* win = root->AddComponent<game::WinPopup>();
  // A tap on the shade, the panel or the cage scene hurries the presentation along.
  win->hurryButton = root->AddComponent<engine::Button>();

  win->rewardAnimal1 = RewardTile("rewardAnimal1", panel, {-170, 190}, {320, 384});
  win->rewardAnimal2 = RewardTile("rewardAnimal2", panel, {170, 190}, {320, 384});

  GameObject* coins = Deco("coinPlate", panel, {0.5f, 0.5f}, {0, -80}, {500, 120}, Color::FromHex(0x1d3557), 60);
  Deco("coinIcon", coins->transform(), {0, 0.5f}, {78, 0}, {96, 96}, kGold, 0, "coin");
  win->coinText = UiText("coinText", coins->transform(), {0.5f, 0.5f}, {50, 0}, {340, 112}, "0", 80, kGold, {0, 0, 0, 0.5f});

  // Under the coins, the buttons' block: the video offer over the plain collect, or on level 1 the one
  // collect button in the middle of the same block.
  win->rewardButton = UiButton("rewardButton", panel, {0.5f, 0.5f}, {0, -250}, {640, 150}, kGreen, "CLAIM x2", 64, "video");
  win->nothankButton = UiButton("nothankButton", panel, {0.5f, 0.5f}, {0, -398}, {440, 104}, Color::FromHex(0x5c7cfa), "COLLECT", 50);
  win->nothankButtonLevel1 = UiButton("nothankButtonLevel1", panel, {0.5f, 0.5f}, {0, -312}, {640, 170}, kGreen, "COLLECT", 72);

  // The cage scene of a newly unlocked kind, shown over the shade while the panel waits.
  GameObject* cageGroup = GameObject::CreateUI("cageGroup", root->transform());
  cageGroup->SetLayer(kUiLayer);
  cageGroup->rectTransform()->Stretch();
  UiText("cageTitle", cageGroup->transform(), {0.5f, 0.5f}, {0, 600}, {1000, 140}, "NEW ANIMAL!", 110, kGold, {0, 0, 0, 0.6f});
  Deco("cageGlow", cageGroup->transform(), {0.5f, 0.5f}, {0, 40}, {760, 760}, {1, 0.95f, 0.7f, 0.25f}, 0, "circle");
  GameObject* hint = UiText("hurryHint", cageGroup->transform(), {0.5f, 0.5f}, {0, -420}, {900, 70}, "Tap to skip", 46,
                            {1, 1, 1, 0.8f}, {0, 0, 0, 0.5f})->gameObject();
  win->hurryHint = hint;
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
  // Like the victory's, the panel stands above an enlarged bottom banner and below the top bar: 700 to 1700 units.
  Transform* panel = PopupFrame(root, {940, 1000}, Color::FromHex(0xff6b6b), "DEFEAT");
  panel->gameObject()->rectTransform()->Place({0.5f, 0.5f}, {0, 240}, {940, 1000});
  auto* lose = root->AddComponent<game::LosePopup>();

  UiText("subtitle", panel, {0.5f, 1}, {0, -190}, {840, 64}, "The enemies were too strong", 46, kInk, Color::Clear());
  UiText("hint", panel, {0.5f, 1}, {0, -250}, {840, 56}, "Merge stronger heroes and retry", 38, Color::FromHex(0x51657d),
         Color::Clear());
  // Behind the gift card, seen when there is no gift.
  GameObject* tip = Deco("tip", panel, {0.5f, 0.5f}, {0, 30}, {250, 250}, Color::FromHex(0xffe3e3), 0, "circle");
  Deco("icon", tip->transform(), {0.5f, 0.5f}, {0, 0}, {160, 160}, Color::FromHex(0xff6b6b), 0, "sword");

  // The consolation animal: only its label says whether one was given. Built at the card's full size,
  // shown a little smaller to leave the buttons room.
  GameObject* gift = GameObject::CreateUI("gift", panel);
  gift->SetLayer(kUiLayer);
  gift->rectTransform()->Place({0.5f, 0.5f}, {0, 30}, {380, 420});
  gift->transform()->SetLocalScale(Vec3(0.8f));
  Deco("card", gift->transform(), {0.5f, 0.5f}, {0, 0}, {360, 400}, Color::FromHex(0x8fd3f4), 44);
  Deco("sea", gift->transform(), {0.5f, 0.5f}, {0, 24}, {328, 320}, Color::FromHex(0xc9ecfb), 36);
  Deco("glow", gift->transform(), {0.5f, 0.5f}, {0, 44}, {230, 230}, {1, 1, 1, 0.55f}, 0, "circle");
  lose->holder = ModelStage(gift->transform(), {0, -30, -200}, 170);
  GameObject* plate = Deco("namePlate", gift->transform(), {0.5f, 0}, {0, 56}, {320, 76}, Color::FromHex(0x1d3557), 40);
  lose->animalNameText = UiText("animalNameText", plate->transform(), {0.5f, 0.5f}, {0, 0}, {310, 76}, "+1 Crab", 44);
  lose->consolationGroup = gift;
  GameObject* giftTag = Deco("giftTag", gift->transform(), {0.5f, 1}, {0, -10}, {280, 60}, kGreen, 32);
  UiText("label", giftTag->transform(), {0.5f, 0.5f}, {0, 0}, {280, 60}, "FREE GIFT", 36);

  lose->replayButton = UiButton("replayButton", panel, {0.5f, 0}, {0, 270}, {660, 150}, Color::FromHex(0xf7a325), "REPLAY", 70, "play");
  lose->homeButton = UiButton("homeButton", panel, {0.5f, 0}, {0, 106}, {440, 104}, Color::FromHex(0x5c7cfa), "HOME", 54, "back");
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
