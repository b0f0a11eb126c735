#pragma once
// A battle scene on a fresh engine: the player's heroes, scripted taps on the preparation screen and
// frames until the battle is decided.
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/battle/Gameplay.h"
#include "game/battle/UnitManager.h"
#include "game/battle_ui/GameplayUI.h"
#include "game/battle_ui/UIBattleHeroItem.h"
#include "game/content/GameContent.h"
#include "game/data/Profile.h"
#include "game/merge/HeroCreator.h"
#include "game/skills/SkillPopup.h"
#include "game/skills/UISkill.h"
#include "support/EngineFixture.h"
#include "support/LoadingSupport.h"

namespace battletest {

class BattleTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterGameContent();
  }

  static game::UserData& Data() { return game::Profile::Instance()->UserData(); }

  // A hero of the given stats (Crab, Crab, Crab: a melee body pick).
  static game::HeroType AddHero(int hp, int damage, game::RankType rank = game::RankType::Common,
                                game::AnimalType a = game::AnimalType::Crab) {
    game::HeroType h = game::HeroCreator::CreateHeroData(a, a, a);
    h.Hp = hp;
    h.Damage = damage;
    h.RankType = rank;
    game::Profile::Instance()->AddHero(h);
    return h;
  }

  // Loads the battle and waits for the preparation screen (the intro takes 3 s).
  static void OpenBattle() {
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("FightingGame"));
    Frames(200);
  }

  static game::GameplayUI& UI() { return *game::GameplayUI::Instance(); }
  static game::Gameplay& Battle() { return *game::Gameplay::Instance(); }
  static game::UnitManager& Units() { return *game::UnitManager::Instance(); }

  static bool IsShown(const engine::Handle<engine::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }

  // Taps the card at `index` (strongest first) as a player does, then lets a frame pass.
  static void TapCard(size_t index) {
    game::UIBattleHeroItem* card = UI().uiBattleHeroItems.at(index).Get();
    ASSERT_NE(card, nullptr);
    card->mButton->Press();
    Frames(1);
  }

  static void PressFight() {
    ASSERT_TRUE(IsShown(UI().fightButton));
    UI().fightButton->Press();
  }

  // From level 3 two skills are offered before the fight; once the rolls stop, takes the first (free).
  static void TakeOfferedSkill() {
    game::SkillPopup* popup = UI().SkillPopup.Get();
    if (!popup || !popup->gameObject()->activeInHierarchy() || popup->isPicked || popup->isShowing) return;
    if (game::UISkill* b = popup->skill1Button.Get()) b->button->Press();
  }

  // Frames until the battle is won or lost (at most `limit`), taking an offered skill; true when decided.
  static bool RunUntilDecided(int limit = 60 * 60 * 5) {
    for (int i = 0; i < limit; ++i) {
      game::GameplayStateKey s = Battle().CurrentState();
      if (s == game::GameplayStateKey::Win || s == game::GameplayStateKey::Lose) return true;
      TakeOfferedSkill();
      Frames(1);
    }
    return false;
  }

  // Places every hero it can and starts the fight.
  static void PlaceAllAndFight() {
    for (size_t i = 0; i < UI().uiBattleHeroItems.size() && !IsShown(UI().fightButton); ++i) TapCard(i);
    PressFight();
  }
};

}  // namespace battletest
