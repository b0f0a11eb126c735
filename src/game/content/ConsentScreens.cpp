/*
 * Builds the consent form and the tracking popup from the shared popup widgets and connects them
 * to their services. The consent service gets a presenter that makes a new form per request and
 * opens it with the service's callback, while the popup is registered as a prefab. Both stand on a
 * canvas of their own over a dimmed backdrop and are left inactive, so showing them is a separate
 * step. RegisterConsentScreens has to run before the service asks for a form.
 */
#include "game/content/ConsentScreens.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/ads/ATTPopup.h"
#include "game/ads/ConsentForm.h"
#include "game/ads/UMPManager.h"
#include "game/analytics/Analytic.h"
#include "game/content/BattleUi.h"
#include "game/content/PopupKit.h"
#include "platform/LocalConsent.h"

#include <string>

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using battleui::UiBox;

using popupkit::kCream;
using popupkit::kGreen;
using popupkit::kInk;
const Color kSlate = Color::FromHex(0x5c7c99);

// Text on the card: dark, without an outline.
engine::Text* Words(const char* name, Transform* parent, Vec2 pos, Vec2 size, const std::string& text, float fontSize,
                    bool bold, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  engine::Text* t = popupkit::UiText(name, parent, {0.5f, 0.5f}, pos, size, text, fontSize, kInk, Color::Clear());
  t->bold = bold;
  t->alignment = align;
  return t;
}

engine::Button* Press(const char* name, Transform* parent, Vec2 pos, Vec2 size, Color color, const char* text, float fontSize) {
  return popupkit::UiButton(name, parent, {0.5f, 0.5f}, pos, size, color, text, fontSize);
}

// Makes `root` a full-screen canvas above every screen, dimmed behind its card. The dimmed screen
// catches every press, so nothing under the overlay reacts.
void MakeOverlay(GameObject& root, int sortingOrder) {
  root.SetLayer(foundation::Layers::UI);
  root.AddComponent<engine::CanvasScaler>();
  root.AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  // The zero size is a placeholder: Stretch then ties the box to the canvas edges. It is made
  // before the caller adds a card, so the card, a later sibling, is drawn over it.
  GameObject* dim = UiBox("dim", root.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.02f, 0.05f, 0.1f, 0.7f});
  dim->rectTransform()->Stretch();
}

// Sorting order 90 keeps the popup under the consent form's 100 should both be up.
void BuildATTPopup(GameObject& root) {
  MakeOverlay(root, 90);
  GameObject* card = UiBox("card", root.transform(), {0.5f, 0.5f}, {0, 0}, {900, 900}, kCream, 48);
  Transform* c = card->transform();
  Words("title", c, {0, 330}, {820, 90}, "Better ads for you", 60, true);
  const char* lines[] = {"Next, your phone asks whether Tidemerge",  "may use data about your activity in other",
                         "apps to show ads that suit you.",          "",
                         "Saying no still gives you every animal,",  "hero and level: only the ads change."};
  // Six rows, 58 apart, run from 200 down to -90. At a height of 56 the last one ends at -118,
  // clear of the button, whose top edge is at -320 + 70 = -250.
  float y = 200;
  for (const char* line : lines) {
    Words("text", c, {0, y}, {820, 56}, line, 36, false);
    y -= 58;
  }
  auto* popup = root.AddComponent<game::ATTPopup>();
  popup->attButton = Press("attButton", c, {0, -320}, {560, 140}, kGreen, "Continue", 52);
  root.SetActive(false);
}
}  // namespace

// Fills the form's fields while it lays out the widgets. The two pages are stretched over the same
// card, and neither is hidden here.
game::ConsentForm* BuildConsentForm(const std::vector<platform::ConsentPurpose>& purposes) {
  GameObject* root = GameObject::CreateUI("ConsentForm");
  MakeOverlay(*root, 100);
  GameObject* card = UiBox("card", root->transform(), {0.5f, 0.5f}, {0, 0}, {960, 1560}, kCream, 48);
  Transform* c = card->transform();
  auto* form = root->AddComponent<game::ConsentForm>();

  // First page: what we ask, and the three answers.
  GameObject* main = GameObject::CreateUI("mainPage", c);
  main->rectTransform()->Stretch();
  Transform* m = main->transform();
  form->mainPage = main;
  Words("title", m, {0, 640}, {880, 100}, "Your privacy", 72, true);
  const char* lines[] = {"Tidemerge and its ad partners store and read", "information on your device, such as an ad",
                         "identifier, to show ads, to measure them and", "to make the game better.",
                         "",                                             "The ads keep the game free. You may agree",
                         "to all of it, say no to all of it, or choose", "purpose by purpose under Manage options."};
  float y = 480;
  for (const char* line : lines) {
    Words("text", m, {0, y}, {880, 60}, line, 38, false);
    y -= 64;
  }
  form->consentButton = Press("consentButton", m, {0, -300}, {780, 150}, kGreen, "Consent", 60);
  form->doNotConsentButton = Press("doNotConsentButton", m, {0, -480}, {780, 150}, kSlate, "Do not consent", 56);
  form->manageButton = Press("manageButton", m, {0, -640}, {520, 100}, {0.36f, 0.49f, 0.6f, 0.18f}, "Manage options", 42);
  // The fill behind this label has an alpha of 0.18, so most of the cream card shows through;
  // slate without an outline keeps the words readable there.
  if (auto* label = form->manageButton->gameObject()->transform()->Find("label")) {
    auto* t = label->gameObject()->GetComponent<engine::Text>();
    t->color = kSlate;
    t->outlineColor = Color::Clear();
  }

  // Second page: one switch a purpose, one for the ad partners.
  GameObject* manage = GameObject::CreateUI("managePage", c);
  manage->rectTransform()->Stretch();
  Transform* p = manage->transform();
  form->managePage = manage;
  Words("title", p, {0, 660}, {880, 90}, "Manage options", 64, true);
  // Rows step down by 122. After n purposes the partner row sits at 520 - 122n: with eight that is
  // -456, still above the bottom buttons, whose tops are at -585. Eight is the most that fits, as
  // a ninth would put the row at -578.
  y = 520;
  // Captures y by reference, so each call moves the next row down, and the order of calls is the
  // order on the page and in `switches`.
  auto row = [&](const std::string& name, const std::string& text, int purpose) {
    Words("purpose", p, {-95, y}, {700, 90}, text, 30, false, engine::TextAnchor::MiddleLeft);
    engine::Button* b = Press(name.c_str(), p, {355, y}, {170, 84}, kGreen, "ON", 40);
    auto* state = b->gameObject()->transform()->Find("label")->gameObject()->GetComponent<engine::Text>();
    // The label reads ON and the last field is true: both describe the same starting state and
    // must be changed together.
    form->switches.push_back({purpose, b, state, true});
    y -= 122;
  };
  for (const platform::ConsentPurpose& purpose : purposes)
    row("purposeToggle" + std::to_string(purpose.id), purpose.name, purpose.id);
  // Id 0 stands for the partners instead of a purpose, so no listed purpose may use it.
  row("partnersToggle", "Let our ad partners use this data", 0);
  form->backButton = Press("backButton", p, {-285, -650}, {300, 130}, kSlate, "Back", 48);
  form->confirmButton = Press("confirmButton", p, {160, -650}, {520, 130}, kGreen, "Confirm choices", 48);

  // Lets the form outlive a scene change, so a load while the question is open does not take it
  // away.
  engine::KeepAcrossLoads(root);
  root->SetActive(false);
  return form;
}

void RegisterConsentScreens() {
  platform::ConsentService::SetFormPresenter(
      [](const std::vector<platform::ConsentPurpose>& purposes, std::function<void(const platform::ConsentChoice&)> chosen) {
        BuildConsentForm(purposes)->Open(std::move(chosen));
      });
  engine::Resources::RegisterPrefab("ATTPopup", BuildATTPopup, true);
}

void AddStartupManagers() {
  GameObject* g = GameObject::Create("UMPManager");
  auto* ump = g->AddComponent<game::UMPManager>();
  ump->isTest = engine::Settings::GetBool("consentTestMode");
  // Called for its effect alone: asking for the instance brings analytics up, and the returned
  // value is not needed.
  game::Analytic::Instance();
}

}  // namespace content
