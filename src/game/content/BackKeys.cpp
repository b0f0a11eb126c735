/*
 * Decides what the back key does on the home and battle screens by putting a BackKey with an
 * onBack callback on the canvas. The callbacks hold handles instead of raw pointers and look the
 * objects up at each press, so a screen or dialog that is gone by then is simply passed over.
 * State is also read at the press, not when the key is set up.
 */
#include "game/content/BackKeys.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/battle/Gameplay.h"
#include "game/battle_ui/GameplayUI.h"
#include "game/content/PopupKit.h"
#include "game/flow/BackKey.h"
#include "game/foundation/Layers.h"
#include "game/merge/MergeSceneUI.h"
#include "game/rewards/Popup.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;

// A null button counts as not shown; it must also be active in the hierarchy and accept input.
bool Shown(const engine::Button* b) { return b && b->gameObject()->activeInHierarchy() && b->IsInteractable(); }

// "Quit?" with QUIT and STAY; STAY is the dialog's close button, so Escape again means stay.
GameObject* BuildQuitPopup(engine::Transform* canvas) {
  GameObject* root = GameObject::CreateUI("QuitPopup", canvas);
  engine::Transform* panel = popupkit::PopupFrame(root, {860, 620}, Color::FromHex(0xff6b6b), "QUIT?");
  popupkit::UiText("message", panel, {0.5f, 0.5f}, {0, 60}, {760, 90}, "Leave the reef for now?", 52, popupkit::kInk, Color::Clear());
  engine::Button* quit = popupkit::UiButton("quitButton", panel, {0.5f, 0}, {-190, 130}, {320, 140}, Color::FromHex(0xff6b6b), "QUIT", 60);
  engine::Button* stay = popupkit::UiButton("closeButton", panel, {0.5f, 0}, {190, 130}, {320, 140}, popupkit::kGreen, "STAY", 60);
  quit->onClick.Add(quit, [] { engine::Engine::Quit(); });
  engine::Handle<GameObject> self(root);
  stay->onClick.Add(stay, [self] {
    if (GameObject* g = self.Get()) g->SetActive(false);
  });
  // Built hidden; the back key switches it on, and STAY only hides it again, so one dialog serves
  // every press.
  root->SetActive(false);
  return root;
}
}  // namespace

void AddMergeBackKey(GameObject* canvas, game::MergeSceneUI* screen) {
  GameObject* quit = BuildQuitPopup(canvas->transform());
  auto* key = canvas->AddComponent<game::BackKey>();
  engine::Handle<game::MergeSceneUI> home(screen);
  engine::Handle<GameObject> quitPopup(quit);
  key->onBack = [home, quitPopup] {
    // The new hero's presentation has a back button of its own: Escape is that button.
    if (game::MergeSceneUI* s = home.Get())
      if (engine::Button* back = s->backButton.Get(); Shown(back)) {
        // Goes through the button itself so key and tap do the same thing; returning keeps the
        // quit dialog from opening as well.
        back->Press();
        return;
      }
    if (GameObject* q = quitPopup.Get()) {
      q->SetActive(true);
      // Runs after activation, and the dialog still appears if it has no animation.
      if (auto* anim = q->GetComponent<game::PopupAnimation>()) anim->DoShowAnimation(nullptr);
    }
  };
}

void AddBattleBackKey(GameObject* canvas, game::GameplayUI* ui) {
  auto* key = canvas->AddComponent<game::BackKey>();
  engine::Handle<game::GameplayUI> prep(ui);
  key->onBack = [prep] {
    game::Gameplay* battle = game::Gameplay::Instance();
    game::GameplayUI* screen = prep.Get();
    // No way back once the fight button is pressed: the battle is fought to its end.
    if (!battle || !screen || game::GameplayUI::FightingButtonClicked) return;
    // In any state but Menu the key does nothing.
    if (battle->CurrentState() != game::GameplayStateKey::Menu) return;
    screen->OnBackClicked();
  };
}

}  // namespace content
