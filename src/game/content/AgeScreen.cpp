/*
 * Builds the age picker of the splash as one full-screen object and wires its parts into a
 * UISelectAge, which does the actual work. Parts are created back to front, since later siblings
 * draw over earlier ones: backdrop, card, then the controls on the card. The finished tree is
 * switched off and its screen component returned for the caller to show.
 */
#include "game/content/AgeScreen.h"

#include "game/content/PopupKit.h"
#include "game/content/SplashScene.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/ads/MRectUtils.h"
#include "game/flow/UISelectAge.h"
#include "game/foundation/Layers.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using namespace popupkit;

const Color kMuted = Color::FromHex(0x51657d);
}  // namespace

// The scaler is only stored as a reference on the screen; nothing here changes it.
game::UISelectAge* BuildAgeScreen(Transform* canvas, engine::CanvasScaler* scaler) {
  GameObject* root = GameObject::CreateUI("uiSelectAge", canvas);
  root->SetLayer(foundation::Layers::UI);
  root->rectTransform()->Stretch();
  // The screen covers everything behind it.
  root->AddComponent<engine::Image>()->color = Color::FromHex(0x0b3d63);
  BuildSeaBackdrop(root->transform());
  auto* screen = root->AddComponent<game::UISelectAge>();
  screen->scaler = scaler;

  // Hung from the top edge, so the card keeps its distance from the top on taller screens. Centred
  // 560 down and 900 high, it covers 110 to 1010 below the top; timeText at 1060 sits just under
  // it.
  GameObject* card = Deco("card", root->transform(), {0.5f, 1}, {0, -560}, {940, 900}, kCream, 64);
  Transform* c = card->transform();
  Deco("cardInner", c, {0.5f, 0.5f}, {0, 0}, {900, 860}, Color::FromHex(0xf3e6c4), 48);
  Deco("cardFace", c, {0.5f, 0.5f}, {0, 0}, {880, 840}, kCream, 44);
  UiText("ageTitle", c, {0.5f, 1}, {0, -120}, {820, 110}, engine::Localization::Get("age_title"), 76, kInk, Color::Clear());
  UiText("ageHint", c, {0.5f, 1}, {0, -215}, {820, 60}, engine::Localization::Get("age_hint"), 40, kMuted, Color::Clear());

  GameObject* pill = Deco("agePill", c, {0.5f, 0.5f}, {0, 30}, {330, 210}, Color::White(), 70);
  Deco("agePillRim", pill->transform(), {0.5f, 0}, {0, 8}, {300, 14}, Color::FromHex(0xe6edf5), 7);
  // The "18" is just the label's first text; the screen gets the text object so that it can change
  // it.
  screen->ageText = UiText("ageText", pill->transform(), {0.5f, 0.5f}, {0, 4}, {300, 190}, "18", 150, kInk, Color::Clear());
  screen->prevButton = UiButton("prevButton", c, {0.5f, 0.5f}, {-300, 30}, {180, 180}, Color::FromHex(0x5c7c99), "-", 120);
  screen->nextButton = UiButton("nextButton", c, {0.5f, 0.5f}, {300, 30}, {180, 180}, Color::FromHex(0x5c7c99), "+", 110);
  screen->contineButton = UiButton("contineButton", c, {0.5f, 0}, {0, 130}, {600, 160}, kGreen,
                                   engine::Localization::Get("age_continue").c_str(), 64, "play");
  screen->timeText = UiText("timeText", root->transform(), {0.5f, 1}, {0, -1060}, {900, 56}, "", 36, Color::FromHex(0xd8ecf7),
                            {0, 0, 0, 0.5f});
  // Where the MREC goes: centred across, in the lower half (its size on a 9:16 screen).
  GameObject* place = GameObject::CreateUI("adPlaceRect", root->transform());
  place->SetLayer(foundation::Layers::UI);
  // An empty rectangle with no graphic, used only for its position and size. It spans 125 to 815
  // below the middle of the screen, and 825 by 690 is close to the 300 by 250 shape of an MREC at
  // 2.75 times.
  place->rectTransform()->Place({0.5f, 0.5f}, {0, -470}, {825, 690});
  screen->adPlaceRect = place->rectTransform();
  screen->debugDPIText = UiText("debugDPIText", root->transform(), {0, 0}, {150, 30}, {280, 40}, "", 22, {1, 1, 1, 0.35f}, Color::Clear());
  // Switched off after every reference has been filled in, so activating the screen later finds
  // its buttons and texts in place.
  root->SetActive(false);
  return screen;
}

}  // namespace content
