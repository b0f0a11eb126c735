#include "game/content/TutorialContent.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/flow/Tutorial.h"
#include "game/flow/TutorialHand.h"
#include "game/flow/TutorialSteps.h"
#include "game/foundation/Layers.h"
#include "game/merge/MergeSceneUI.h"
#include "game/merge/MergeSuccess.h"
#include "game/merge/TabSelector.h"
#include "game/rewards/RewardConfirmPopup.h"

#include <string>
#include <vector>

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

constexpr float kHandSize = 230;
constexpr float kRingSize = 240;

GameObject* Ui(const char* name, Transform* parent) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->SetLayer(foundation::Layers::UI);
  return g;
}

engine::Image* Picture(GameObject* g, const char* sprite, Color color) {
  auto* image = g->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->color = color;
  image->raycastTarget = false;
  return image;
}

// A sequence on its own object, with one child object per step, in play order.
template <typename T>
T* Sequence(const char* name, Transform* parent) {
  return Ui(name, parent)->AddComponent<T>();
}

template <typename S>
S* AddStep(game::Tutorial* tutorial, game::TutorialHand* hand, const char* name, std::vector<std::string> stepNames) {
  auto* step = Ui(name, tutorial->transform())->AddComponent<S>();
  step->hand = hand;
  step->stepNames = std::move(stepNames);
  tutorial->steps.emplace_back(step);
  return step;
}

}  // namespace

game::TutorialHand* BuildTutorialHand(Transform* canvas, const char* name) {
  GameObject* layer = Ui(name, canvas);
  layer->rectTransform()->Stretch();
  GameObject* root = Ui("hand", layer->transform());
  root->rectTransform()->Place({0, 0}, {0, 0}, {0, 0});
  auto* hand = root->AddComponent<game::TutorialHand>();
  // The ring pulses on the control; the finger (with its shadow) bobs towards it.
  GameObject* ring = Ui("handRing", root->transform());
  ring->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {kRingSize, kRingSize});
  Picture(ring, "circle", Color{1, 0.82f, 0.25f, 0.6f});
  GameObject* finger = Ui("handFinger", root->transform());
  finger->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {kHandSize, kHandSize});
  GameObject* shadow = Ui("shadow", finger->transform());
  shadow->rectTransform()->Place({0.5f, 0.5f}, {10, -12}, {kHandSize, kHandSize});
  Picture(shadow, "hand", Color{0, 0, 0, 0.35f});
  GameObject* picture = Ui("picture", finger->transform());
  picture->rectTransform()->Stretch();
  Picture(picture, "hand", Color::White());
  hand->finger = finger->rectTransform();
  hand->ring = ring->rectTransform();
  return hand;
}

void AddMergeTutorials(Transform* canvas, game::MergeSceneUI* screen, game::MergeSuccess* success) {
  GameObject* holder = Ui("tutorials", canvas);

  game::TutorialHand* mergeHand = BuildTutorialHand(canvas, "tutorialMergeHand");
  auto* merge = Sequence<game::Tutorial1MergeScene>("Tutorial1MergeScene", holder->transform());
  AddStep<game::StepPick3Animals>(merge, mergeHand, "StepPick3Animals", {"tutorial_merge_pick_animals"});
  AddStep<game::StepClickMergeButton>(merge, mergeHand, "StepClickMergeButton", {"tutorial_merge_click_merge"});

  // On the play button: its first frame comes when PLAY first shows, after the first merge.
  game::TutorialHand* playHand = BuildTutorialHand(canvas, "tutorialPlayHand");
  if (engine::Button* play = screen->fightingButton.Get()) {
    auto* clickPlay = Sequence<game::TutorialClickPlay>("TutorialClickPlay", play->transform());
    clickPlay->mergeTutorial = merge;
    // From above, clear of the new hero's rank ribbon under PLAY.
    AddStep<game::StepClickPlay>(clickPlay, playHand, "StepClickPlay", {"tutorial_merge_click_play"})->placement = {{0, 200}, true};
  }

  game::TutorialHand* heroHand = BuildTutorialHand(canvas, "tutorialHeroHand");
  auto* hero = Sequence<game::Tutorial1MergeHero>("Tutorial1MergeHero", holder->transform());
  auto* tab = AddStep<game::StepClickTabHero>(hero, heroHand, "StepClickTabHero", {"tutorial_hero_click_tab"});
  if (game::TabSelector* tabs = screen->tabSelector.Get(); tabs && tabs->tabButtons.size() > 1) tab->tabHeroButton = tabs->tabButtons[1];
  tab->placement.offset = {0, -150};
  auto* pick = AddStep<game::StepPick3Heros>(hero, heroHand, "StepPick3Heros", {"tutorial_hero_pick_heroes"});
  pick->heroMachine = screen->heroMergeMachine;
  AddStep<game::StepClickMergeButton>(hero, heroHand, "StepClickMergeButton", {"tutorial_hero_click_merge"});
  success->mergeHeroTut = hero;

  // The hands go over the cards and buttons but under the dialogs: the video offer covers them.
  if (game::RewardConfirmPopup* offer = screen->RewardConfirmPopup.Get(); offer && offer->transform()->parent() == canvas)
    for (game::TutorialHand* hand : {mergeHand, playHand, heroHand})
      hand->transform()->parent()->SetSiblingIndex(offer->transform()->GetSiblingIndex());
}

void AddBattleTutorial(Transform* canvas) {
  game::TutorialHand* hand = BuildTutorialHand(canvas, "tutorialBattleHand");
  auto* fight = Sequence<game::TutorialBattleFight>("TutorialBattleFight", canvas);
  // The card row sits right above the bottom banner: the hand stands on the card's lower half so the
  // banner never covers it.
  const game::HandPlacement onCard{{80, -110}, false};
  AddStep<game::StepBattlePickHero>(fight, hand, "StepBattlePickHero", {"tutorial_battle_pick_hero"})->placement = onCard;
  auto* click = AddStep<game::StepBattleClickFight>(fight, hand, "StepBattleClickFight", {"tutorial_battle_click_fight"});
  click->cardPlacement = onCard;
  // FIGHT sits low, over the banner's edge: the hand points down at it from the field above.
  click->placement = {{0, 190}, true};
}

}  // namespace content
