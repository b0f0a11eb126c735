#pragma once
// A battle won or lost through the real scene, up to its end popup.
#include "game/battle/BattleFixture.h"

#include "engine/SceneManager.h"
#include "game/analytics/Analytic.h"
#include "game/battle/Unit.h"
#include "game/rewards/LosePopup.h"
#include "game/rewards/WinPopup.h"
#include "support/RaisedEvents.h"

#include <string>
#include <variant>

namespace battletest {

using game::AnimalType;

class RewardsTest : public BattleTest {
 protected:
  static game::WinPopup& Win() { return *UI().WinPopup.Get(); }
  static game::LosePopup& Lose() { return *UI().LosePopup.Get(); }
  static int AnimalSum() { return game::Profile::Instance()->GetAnimalSum(); }
  static int Count(AnimalType t) { return game::Profile::Instance()->GetAnimalNumber(t); }
  static const std::string& Scene() { return engine::SceneManager::Get().activeSceneName(); }

  // Wins a battle on `level` and waits until the victory popup has granted its animals and offered
  // its buttons.
  static void WinBattle(int level) {
    Data().Level = level;
    AddHero(300, 60);
    OpenBattle();
    TapCard(0);
    PressFight();
    Frames(30);
    for (auto& u : Units().enemyUnits)
      if (game::Unit* e = u.Get()) e->TakeDamage(e->health);
    ASSERT_EQ(Battle().CurrentState(), game::GameplayStateKey::Win);
    for (int i = 0; i < 60 * 20 && !Win().ShowFinished(); ++i) Frames(1);
    ASSERT_TRUE(Win().ShowFinished());
    Frames(30);  // the last button's scale-in
  }

  // Loses a battle on level 7 and waits for the defeat popup.
  static void LoseBattle() {
    Data().Level = 7;
    AddHero(120, 20);
    OpenBattle();
    for (auto& u : Units().enemyUnits) u->SetupProps(5000, 400);
    PlaceAllAndFight();
    ASSERT_TRUE(RunUntilDecided());
    ASSERT_EQ(Battle().CurrentState(), game::GameplayStateKey::Lose);
    Frames(130);
    ASSERT_TRUE(Lose().IsShowing());
  }

  static int Claims(int number) {
    int n = 0;
    for (auto& e : testsupport::RaisedEvents()) {
      if (e.EventName != "item_claim") continue;
      for (auto& p : e.Parameters)
        if (p.name == "number" && std::get<int64_t>(p.value) == number) ++n;
    }
    return n;
  }

  // Runs frames until the scene has changed and its loading overlay is gone; the coins land first.
  static void UntilSceneIs(const std::string& name) { testsupport::UntilSceneLoaded(name); }
};

}  // namespace battletest
