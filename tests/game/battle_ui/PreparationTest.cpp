// The preparation screen and the slot row: unlocks by level and by video, placing, repick, the HUD.
#include "../battle/BattleFixture.h"

#include "engine/PlayerPrefs.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SceneQuery.h"
#include "game/ads/Ads.h"
#include "game/battle/Map.h"
#include "game/battle/Slot.h"
#include "game/battle/SlotManager.h"
#include "game/battle/Unit.h"
#include "game/content/BattleScene.h"
#include "game/battle_ui/UiVsPower.h"
#include "game/battle_ui/VsHealthBarUI.h"
#include "game/skills/SkillPopup.h"
#include "support/AdsSupport.h"

#include <cmath>

namespace battletest {
namespace {

game::SlotManager& Slots() { return *game::Gameplay::Instance()->SlotManager.Get(); }
game::Slot& SlotAt(size_t i) { return *Slots().slots.at(i).Get(); }
bool AdsIconShown(size_t i) { return SlotAt(i).adsIcon->activeSelf(); }
std::string Counter() { return game::GameplayUI::Instance()->characterSelectText->text; }
std::string PowerSum() { return game::Map::Instance()->playerSumPower->GetComponentInChildren<engine::TextMesh>(true)->text; }

TEST_F(BattleTest, ALevelFourPlayerHasThreeSlotsAndOneVideoOffer) {
  Data().Level = 4;
  AddHero(300, 60);
  OpenBattle();
  EXPECT_EQ(Slots().UnlockCount(), 3);
  EXPECT_TRUE(AdsIconShown(3));   // the level-5 slot
  EXPECT_FALSE(AdsIconShown(4));  // the level-8 slot shows only its label
  EXPECT_EQ(SlotAt(4).levelLockText->text, "lv.8");

  // The video: the count rises once it has been watched, the slot opens on the next frame, the next
  // slot is offered.
  ASSERT_TRUE(testsupport::UntilAdsReady());
  SlotAt(3).OnButtonClick();
  EXPECT_EQ(game::Ads::Instance()->lastPlacement, "video_openslot");
  EXPECT_EQ(Slots().UnlockCount(), 3);
  ASSERT_TRUE(testsupport::WatchAd());
  EXPECT_EQ(Slots().UnlockCount(), 4);
  EXPECT_FALSE(SlotAt(3).IsOwner());
  Frames(1);
  EXPECT_TRUE(SlotAt(3).IsOwner());
  EXPECT_TRUE(AdsIconShown(4));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("slot5"), 1);
  // A second tap on the opened slot does not count it again.
  SlotAt(3).OnButtonClick();
  Frames(1);
  EXPECT_EQ(Slots().UnlockCount(), 4);

  // The saved unlocks (level 3 by level, level 5 by video) hold in every later battle, whatever the level.
  Data().Level = 2;
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("FightingGame"));
  Frames(1);
  EXPECT_EQ(Slots().UnlockCount(), 4);
  EXPECT_TRUE(SlotAt(3).IsOwner());
}

bool LevelLabelShown(size_t i) { return SlotAt(i).levelLockText->gameObject()->activeInHierarchy(); }
bool PowerSumShown() {
  return game::Map::Instance()->playerSumPower->GetComponentInChildren<engine::TextMesh>(true)->gameObject()->activeInHierarchy();
}

// The slot row a player of a level meets without having watched a video: how many slots are open,
// which locked slot offers its video, and the label of the one after it.
struct RowCase {
  const char* name;
  int level;
  int open;
  int offered;   // the slot showing the video sign; -1 when every slot is open
  int labelled;  // the next locked slot, showing only its level; -1 when there is none
};

class SlotRowByLevel : public BattleTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(SlotRowByLevel, OpenSlotsOfferAndLabel) {
  const RowCase& c = GetParam();
  Data().Level = c.level;
  AddHero(300, 60);
  OpenBattle();
  ASSERT_EQ(Slots().slots.size(), 6u);
  EXPECT_EQ(Slots().UnlockCount(), c.open);
  for (size_t i = 0; i < Slots().slots.size(); ++i) {
    const int slot = static_cast<int>(i);
    EXPECT_EQ(SlotAt(i).IsOwner(), slot < c.open) << "slot " << i;
    EXPECT_EQ(AdsIconShown(i), slot == c.offered) << "slot " << i;
    EXPECT_EQ(LevelLabelShown(i), slot > c.offered && c.offered >= 0) << "slot " << i;
  }
  if (c.labelled >= 0) {
    EXPECT_EQ(SlotAt(static_cast<size_t>(c.labelled)).levelLockText->text,
              "lv." + std::to_string(content::kSlotUnlockLevels.at(static_cast<size_t>(c.labelled))));
  }
  EXPECT_EQ(content::SlotsOpenAt(c.level), c.open) << "the balance tool's count";
}

INSTANTIATE_TEST_SUITE_P(Levels, SlotRowByLevel,
                         ::testing::Values(RowCase{"LevelOne", 1, 2, 2, 3}, RowCase{"LevelTwo", 2, 2, 2, 3},
                                           RowCase{"LevelThree", 3, 3, 3, 4}, RowCase{"LevelSeven", 7, 4, 4, 5},
                                           RowCase{"LevelEight", 8, 5, 5, -1}, RowCase{"LevelEleven", 11, 5, 5, -1},
                                           RowCase{"LevelTwelve", 12, 6, -1, -1}, RowCase{"LevelForty", 40, 6, -1, -1}),
                         [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST_F(BattleTest, SixHeroesFightSixEnemiesOnceTheSixthSlotIsOpen) {
  Data().Level = 12;
  for (int i = 0; i < 7; ++i) AddHero(300 + 20 * i, 60);
  OpenBattle();
  ASSERT_EQ(Slots().UnlockCount(), 6);
  ASSERT_EQ(Battle().Level()->enemies.size(), 6u);
  ASSERT_EQ(Units().enemyUnits.size(), 6u);
  EXPECT_EQ(Counter(), "0/6");
  PlaceAllAndFight();
  EXPECT_EQ(Counter(), "6/6");
  EXPECT_TRUE(Slots().IsFull());
  ASSERT_EQ(Units().playerUnits.size(), 6u);
  // Every hero on a slot of its own and every enemy on a point of its own, none stacked on another.
  auto apart = [](const auto& units) {
    for (size_t i = 0; i < units.size(); ++i)
      for (size_t j = i + 1; j < units.size(); ++j)
        if (glm::distance(units[i]->transform()->position(), units[j]->transform()->position()) < 1.5f) return false;
    return true;
  };
  EXPECT_TRUE(apart(Units().playerUnits));
  EXPECT_TRUE(apart(Units().enemyUnits));
  ASSERT_TRUE(RunUntilDecided());
}

TEST_F(BattleTest, EachSlotShowsOneSignThatLeavesOnceTheSlotIsOpen) {
  Data().Level = 4;
  AddHero(300, 60);
  AddHero(300, 60);
  OpenBattle();
  // The slot on video offer says "AD", not its level; the next locked slot says its level only.
  EXPECT_TRUE(AdsIconShown(3));
  EXPECT_FALSE(LevelLabelShown(3));
  EXPECT_TRUE(LevelLabelShown(4));
  EXPECT_FALSE(AdsIconShown(4));
  ASSERT_TRUE(testsupport::UntilAdsReady());
  SlotAt(3).OnButtonClick();
  ASSERT_TRUE(testsupport::WatchAd());
  Frames(1);
  EXPECT_FALSE(AdsIconShown(3)) << "the opened slot keeps no video sign";
  EXPECT_FALSE(LevelLabelShown(3));
  EXPECT_TRUE(AdsIconShown(4));
  EXPECT_FALSE(LevelLabelShown(4));
  // Two heroes and four open slots: the counter's maximum is the two heroes there are to place.
  EXPECT_EQ(Counter(), "0/2");
}

TEST_F(BattleTest, TheLevelReadsAsAWordAndThePowerSumWaitsForAHero) {
  Data().Level = 4;
  AddHero(300, 60);
  OpenBattle();
  std::string level;
  ASSERT_TRUE(engine::SceneQuery::TextShownBy("textLevel", level));
  EXPECT_EQ(level, "Level 4");
  EXPECT_FALSE(PowerSumShown()) << "no bare 0 over the empty slot row";
  TapCard(0);
  EXPECT_TRUE(PowerSumShown());
  UI().repickButton->gameObject()->SetActive(true);
  UI().repickButton->Press();
  Frames(2);
  EXPECT_FALSE(PowerSumShown());
}

TEST_F(BattleTest, TwoHeroesAndThreeSlotsShowFightOnceBothArePlaced) {
  Data().Level = 3;
  AddHero(300, 60);
  AddHero(250, 50);
  OpenBattle();
  EXPECT_EQ(Counter(), "0/2");
  TapCard(0);
  EXPECT_FALSE(IsShown(UI().fightButton));
  TapCard(1);
  EXPECT_TRUE(IsShown(UI().fightButton));
  EXPECT_EQ(Counter(), "2/2");
  // Heroes fill the owned slots in row order.
  EXPECT_EQ(Slots().slotDic.at(0).first.Get(), &SlotAt(0));
  EXPECT_EQ(Slots().slotDic.at(1).first.Get(), &SlotAt(1));
  EXPECT_FALSE(IsShown(UI().repickButton));
  Frames(40);
  EXPECT_TRUE(IsShown(UI().repickButton));
}

TEST_F(BattleTest, FiveHeroesAndThreeSlotsStopAtTheThirdPlacement) {
  Data().Level = 3;
  for (int i = 0; i < 5; ++i) AddHero(300 - 10 * i, 60);
  OpenBattle();
  for (size_t i = 0; i < 3; ++i) TapCard(i);
  EXPECT_TRUE(Slots().IsFull());
  EXPECT_TRUE(IsShown(UI().fightButton));
  // The other cards are hidden with their area; a tap on one changes nothing.
  UI().uiBattleHeroItems.at(3)->mButton->Press();
  Frames(1);
  EXPECT_EQ(Units().playerUnits.size(), 3u);
  EXPECT_EQ(Counter(), "3/3");
}

TEST_F(BattleTest, RepickClearsThePlacementAndItsPower) {
  Data().Level = 3;
  game::HeroType strong = AddHero(300 - 25, 0);  // power 300 with the melee defence share
  game::HeroType weak = AddHero(250 - 25, 0);
  OpenBattle();
  TapCard(0);
  TapCard(1);
  EXPECT_EQ(PowerSum(), "550");
  UI().repickButton->gameObject()->SetActive(true);
  UI().repickButton->Press();
  Frames(30);  // the placed heroes are gone at the end of the frame
  EXPECT_EQ(PowerSum(), "0");
  EXPECT_EQ(UI().uiVsPower->playerPowerText->text, "0");
  EXPECT_TRUE(Units().playerUnits.empty());
  EXPECT_TRUE(Slots().slotDic.empty());
  EXPECT_FALSE(IsShown(UI().fightButton));
  TapCard(1);
  EXPECT_EQ(PowerSum(), "250");
  EXPECT_EQ(Counter(), "1/2");
}

TEST_F(BattleTest, FightPressedBeforeRepickAppearsKeepsRepickHidden) {
  Data().Level = 2;
  AddHero(300, 60);
  OpenBattle();
  TapCard(0);
  PressFight();
  Frames(60);
  EXPECT_FALSE(IsShown(UI().repickButton));
  EXPECT_EQ(UI().SkillPopup->showCount, 0);  // no skill draw below level 3
  EXPECT_EQ(Battle().CurrentState(), game::GameplayStateKey::Playing);
}

TEST_F(BattleTest, FromLevelThreeTheSkillDrawComesFirst) {
  Data().Level = 3;
  AddHero(300, 60);
  OpenBattle();
  TapCard(0);
  PressFight();
  Frames(120);
  EXPECT_EQ(UI().SkillPopup->showCount, 1);
  // The fight waits for the pick.
  EXPECT_EQ(Battle().CurrentState(), game::GameplayStateKey::Menu);
  TakeOfferedSkill();
  Frames(60);
  EXPECT_EQ(Battle().CurrentState(), game::GameplayStateKey::Playing);
}

TEST_F(BattleTest, TheHudFollowsTheSideThatWasHit) {
  Data().Level = 2;
  AddHero(300, 60);
  AddHero(300, 60);
  OpenBattle();
  TapCard(0);
  TapCard(1);
  PressFight();
  Frames(1);
  game::VsHealthBarUI& hud = *UI().VsHealthBarUI.Get();
  ASSERT_EQ(Units().enemyUnits.size(), 2u);
  game::Unit* first = Units().enemyUnits[0].Get();
  game::Unit* second = Units().enemyUnits[1].Get();
  first->SetupProps(100, 10);
  second->SetupProps(50, 10);
  hud.UpdateHelthData();
  first->TakeDamage(60);
  EXPECT_FLOAT_EQ(hud.enemyHealthBar->fillAmount, 0.6f);
  // The trailing bar closes almost all of the gap within a second.
  float start = hud.enemyHealthYellow->fillAmount;
  Frames(60);
  EXPECT_LT(std::abs(hud.enemyHealthYellow->fillAmount - 0.6f), std::abs(start - 0.6f) * 0.02f);
  // Damage on the enemy side can only win.
  first->TakeDamage(40);
  EXPECT_NE(Battle().CurrentState(), game::GameplayStateKey::Lose);
  second->TakeDamage(50);
  EXPECT_EQ(Battle().CurrentState(), game::GameplayStateKey::Win);
}

}  // namespace
}  // namespace battletest
