#pragma once
// A battle from level 3 on with the skill pick in reach: which skills the folder "Skills" holds, the
// popup's buttons, and waits for the rolls and the flights, as a player sees them.
#include "../battle/BattleFixture.h"

#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "game/battle/Unit.h"
#include "game/data/Profile.h"
#include "game/skills/Skill.h"
#include "game/skills/SkillManager.h"
#include "game/skills/SkillPopup.h"
#include "game/skills/UISkill.h"

#include <algorithm>
#include <initializer_list>

namespace skilltest {

class SkillTest : public battletest::BattleTest {
 protected:
  void TearDown() override {
    engine::Resources::ClearOverrides();
    BattleTest::TearDown();
  }

  // Only these kinds are in the folder (the others' assets are hidden), so the offer is known.
  static void OnlySkills(std::initializer_list<game::SkillType> kinds) {
    for (game::SkillType t : {game::SkillType::LavaRain, game::SkillType::Freeze, game::SkillType::Health, game::SkillType::Octopus}) {
      bool keep = false;
      for (game::SkillType k : kinds) keep |= k == t;
      if (!keep) engine::Resources::OverrideText(std::string("Skills/") + game::ToString(t), std::nullopt);
    }
  }

  static game::SkillPopup& Popup() { return *UI().SkillPopup.Get(); }
  static game::UISkill& Button1() { return *Popup().skill1Button.Get(); }
  static game::UISkill& Button2() { return *Popup().skill2Button.Get(); }
  static game::UISkill& ButtonOf(game::SkillType type) {
    return Popup().skills.at(0) == type ? Button1() : Button2();
  }
  static void Press(game::UISkill& b) {
    b.button->Press();
    Frames(1);
  }
  static int Coins() { return game::Profile::Instance()->CoinAmount(); }

  // Level `level` with `heroes` heroes placed and fight pressed: frames until the offer is open. The
  // heroes and the wave hardly hurt each other, so the fight lasts as long as a test needs.
  static void OpenOffer(int level = 3, int heroes = 1) {
    Data().Level = level;
    for (int i = 0; i < heroes; ++i) AddHero(300, 1);
    OpenBattle();
    for (auto& h : Units().enemyUnits)
      if (game::Unit* u = h.Get()) u->SetupProps(std::max(u->healthMax, 500), 1);
    PlaceAllAndFight();
    for (auto& h : Units().playerUnits)
      if (game::Unit* u = h.Get()) u->SetupProps(300000, 1);
    for (int i = 0; i < 60 * 4 && (!Popup().gameObject()->activeInHierarchy() || Popup().isShowing); ++i) Frames(1);
    ASSERT_TRUE(Popup().gameObject()->activeInHierarchy());
    ASSERT_FALSE(Popup().isShowing);
  }

  // Claims `b` with a tap and waits for its flight and the fight's start.
  static void Claim(game::UISkill& b) {
    Press(b);
    Frames(60);
    ASSERT_TRUE(b.IsClaimed());
    ASSERT_TRUE(Popup().IsComplete());
  }

  // Opens the offer and claims the button of `type`; the fight is on.
  static game::UISkill& FightWith(game::SkillType type, int heroes = 1, int level = 3) {
    OpenOffer(level, heroes);
    game::UISkill& b = ButtonOf(type);
    Claim(b);
    Frames(40);
    return b;
  }
};

}  // namespace skilltest
