/*
 * Builds the leaderboard popup in code: one builder makes a list row, another a flying token, and
 * the last function assembles the popup from copies of both. The prefabs must be registered before
 * that, since they are loaded by name and used at once. The list starts centred in its window, so
 * its rows and the player's own row share coordinates, and the player's row lies exactly over its
 * slot until the list moves. The parts are handed to RankPopup through its fields.
 */
#include "game/content/RankScreen.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/content/BattleUi.h"
#include "game/content/PopupKit.h"
#include "game/content/SceneAudio.h"
#include "game/foundation/Layers.h"
#include "game/rewards/RankItem.h"
#include "game/rewards/RankPopup.h"
#include "game/rewards/ViewportFade.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using battleui::UiBox;
using popupkit::kGold;
using popupkit::kInk;
using popupkit::Deco;
using popupkit::PopupFrame;
using popupkit::UiButton;
using popupkit::UiText;

constexpr const char* kRowPrefab = "RankUI/RankItem";
constexpr const char* kTokenPrefab = "RankUI/ScoreToken";
constexpr float kRowHeight = 110;
constexpr float kRowWidth = 720;
constexpr float kMyRowWidth = 680;  // grown by the climb to fit the panel
constexpr float kSpacing = 14;
// Counted from the centre of the window, which is 1000 high, so this is halfway down its lower
// half.
constexpr float kSlotY = -250;  // the player's row, in the list window
// A step is 110 + 14 = 124. After 20 steps 7 rows are left above, the highest at -250 + 7 * 124 =
// 618, beyond the window's upper edge at 500.
constexpr int kRowsAbove = 27;  // 20 to climb past and a windowful left above
// They lie at -374, -498 and -622, so the last one is already past the window's lower edge at
// -500.
constexpr int kRowsBelow = 3;

// The anchor is the middle of the row's left edge, so x counts from there. The clear colour takes
// away the outline that UiText gives by default.
engine::Text* RowText(const char* name, Transform* parent, Vec2 pos, Vec2 size, float fontSize, Color color,
                      engine::TextAnchor align) {
  engine::Text* t = UiText(name, parent, {0, 0.5f}, pos, size, "", fontSize, color, Color::Clear());
  t->alignment = align;
  return t;
}

// Fills an empty object as a row. RankItem keeps the texts and the flag, and the popup builder
// restyles the player's copy through those same fields.
void BuildRow(GameObject& root) {
  root.SetLayer(foundation::Layers::UI);
  root.rectTransform()->SetSizeDelta({kRowWidth, kRowHeight});
  auto* bg = root.AddComponent<engine::Image>();
  bg->color = Color::FromHex(0xe9f4fb);
  bg->cornerRadius = 34;
  bg->raycastTarget = false;
  root.AddComponent<engine::CanvasGroup>();
  auto* row = root.AddComponent<game::RankItem>();
  Transform* t = root.transform();
  row->rankText = RowText("rankText", t, {105, 0}, {170, 90}, 44, Color::FromHex(0x3b5b7a), engine::TextAnchor::MiddleCenter);
  GameObject* flag = UiBox("flagImage", t, {0, 0.5f}, {250, 0}, {90, 60}, Color::FromHex(0x23324a), 6);
  flag->GetComponent<engine::Image>()->raycastTarget = false;
  row->flagImage = flag->GetComponent<engine::Image>();
  row->nameText = RowText("nameText", t, {512, 0}, {384, 90}, 44, kInk, engine::TextAnchor::MiddleLeft);
}

void BuildToken(GameObject& root) {
  root.SetLayer(foundation::Layers::UI);
  root.rectTransform()->SetSizeDelta({64, 64});
  auto* img = root.AddComponent<engine::Image>();
  img->sprite = "star";
  img->color = kGold;
  img->raycastTarget = false;
}

// Puts a new copy y away from the list's centre. The loaded prefab is dereferenced straight away,
// so it has to be registered by then.
game::RankItem* Row(Transform* list, float y) {
  GameObject* g = engine::Instantiate(*engine::Resources::LoadPrefab(kRowPrefab), list);
  g->rectTransform()->Place({0.5f, 0.5f}, {0, y}, {kRowWidth, kRowHeight});
  return g->GetComponent<game::RankItem>();
}
}  // namespace

void RegisterRankPrefabs() {
  engine::Resources::RegisterPrefab(kRowPrefab, BuildRow, true);
  engine::Resources::RegisterPrefab(kTokenPrefab, BuildToken, true);
}

game::RankPopup* BuildRankPopup(Transform* canvas) {
  GameObject* root = GameObject::CreateUI("RankPopup", canvas);
  root->SetActive(false);  // nothing under it wakes until it is shown
  Transform* panel = PopupFrame(root, {940, 1500}, Color::FromHex(0x7950f2), "RANKING");
  auto* popup = root->AddComponent<game::RankPopup>();
  UiText("subtitle", panel, {0.5f, 1}, {0, -215}, {820, 60}, "Win battles, climb the ranking", 40, Color::FromHex(0x51657d),
         Color::Clear());

  // The list window, and the list that scrolls in it.
  GameObject* window = Deco("listWindow", panel, {0.5f, 0.5f}, {0, -120}, {780, 1000}, Color::FromHex(0xd6e7f2), 40);
  auto* fade = window->AddComponent<game::ViewportFade>();
  GameObject* list = GameObject::CreateUI("content", window->transform());
  list->SetLayer(foundation::Layers::UI);
  // The height of 10 does not matter to the rows: they hang from the list's centre and have their
  // own size.
  list->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {kRowWidth, 10});
  fade->content = list->rectTransform();
  popup->content = list->rectTransform();
  // The same gap that spaces the rows below, so the popup's figure and the built layout change
  // together.
  popup->verticalLayoutSpacing = kSpacing;
  const float step = kRowHeight + kSpacing;
  // From the top down: i = 0 lies at -250 + 27 * 124 = 3098, and i = 26 at -126, one step above
  // the slot.
  for (int i = 0; i < kRowsAbove; ++i)
    popup->otherRanks.emplace_back(Row(list->transform(), kSlotY + step * static_cast<float>(kRowsAbove - i)));
  // An empty rect, not a row: it holds the place between the two groups that the player's row
  // covers.
  GameObject* slot = GameObject::CreateUI("currentInListRank", list->transform());
  slot->SetLayer(foundation::Layers::UI);
  slot->rectTransform()->Place({0.5f, 0.5f}, {0, kSlotY}, {kRowWidth, kRowHeight});
  popup->currentInListRank = slot->rectTransform();
  for (int k = 0; k < kRowsBelow; ++k) popup->bottomRanks.emplace_back(Row(list->transform(), kSlotY - step * static_cast<float>(k + 1)));

  // The player's own row stays where its slot is while the list moves under it.
  GameObject* me = engine::Instantiate(*engine::Resources::LoadPrefab(kRowPrefab), window->transform());
  me->SetName("myRank");
  me->rectTransform()->Place({0.5f, 0.5f}, {0, kSlotY}, {kMyRowWidth, kRowHeight});
  me->GetComponent<engine::Image>()->color = kGold;
  auto* myRank = me->GetComponent<game::RankItem>();
  myRank->SetName("YOU");
  myRank->nameText->color = Color::White();
  myRank->nameText->outlineColor = {0, 0, 0, 0.35f};
  myRank->rankText->color = Color::White();
  myRank->rankText->outlineColor = {0, 0, 0, 0.35f};
  // The player's row shows a star instead of a flag. Clearing the handle afterwards leaves the
  // star in place but out of reach of code that goes through flagImage.
  if (engine::Image* flag = myRank->flagImage.Get()) {
    flag->sprite = "star";
    flag->color = Color::White();
    myRank->flagImage = {};
  }
  popup->myRank = myRank;

  // Score tokens burst from the trophy and fly to the player's place.
  GameObject* trophy = Deco("spawnScorePoint", panel, {0.5f, 1}, {0, -300}, {90, 90}, kGold, 0, "star");
  popup->spawnScorePoint = trophy->rectTransform();
  // Tokens aim at the rank number, not at the middle of the row.
  popup->scoreCollectPoint = myRank->rankText->gameObject()->rectTransform();
  GameObject* templates = GameObject::CreateUI("templates", root->transform());
  // The inactive parent keeps the template token itself out of sight.
  templates->SetActive(false);
  popup->scorceItemTemplate =
      engine::Instantiate(*engine::Resources::LoadPrefab(kTokenPrefab), templates->transform())->rectTransform();

  // The click holds a handle, which gives null once the popup is gone, so a late click does
  // nothing.
  UiButton("closeButton", panel, {1, 1}, {-60, -60}, {110, 110}, Color::FromHex(0xff4d5e), "X", 56)
      ->onClick.Add([p = engine::Handle<game::RankPopup>(popup)] {
        if (game::RankPopup* r = p.Get()) r->Hide();
      });
  // Comes after the last button is made, because only buttons already in the tree are found.
  AddClickSounds(root);
  return popup;
}

}  // namespace content
