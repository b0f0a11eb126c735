// The skill pick before the fight: from level 3 two different skills roll in and stop; a tap takes one
// for free and the other leaves; the video takes both; presses during the rolls do nothing.
#include "SkillFixture.h"

#include "engine/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "engine/Random.h"
#include "game/content/SoundRecipes.h"
#include "game/flow/SoundManager.h"
#include "support/AdsSupport.h"

#include <set>

namespace skilltest {
namespace {
using game::GameplayStateKey;
using game::SkillType;

TEST_F(SkillTest, LevelTwoOffersNoSkillAndFightsAtOnce) {
  Data().Level = 2;
  AddHero(300, 60);
  OpenBattle();
  PlaceAllAndFight();
  Frames(60);
  EXPECT_EQ(Popup().showCount, 0);
  EXPECT_FALSE(Popup().gameObject()->activeInHierarchy());
  EXPECT_EQ(Battle().CurrentState(), GameplayStateKey::Playing);
}

TEST_F(SkillTest, LevelThreeRollsTwoDifferentSkillsAndIgnoresPressesWhileRolling) {
  content::RegisterSoundRecipes();
  Data().Level = 3;
  AddHero(300, 60);
  OpenBattle();
  const int pops = game::SoundManager::playedCount;
  PlaceAllAndFight();
  Frames(50);  // the buttons have popped in and roll
  ASSERT_TRUE(Popup().isShowing);
  Press(Button1());
  EXPECT_FALSE(Button1().isFirstSelected);
  EXPECT_FALSE(Popup().isPicked);
  for (int i = 0; i < 120 && Popup().isShowing; ++i) Frames(1);
  ASSERT_FALSE(Popup().isShowing);
  ASSERT_EQ(Popup().skills.size(), 2u);
  EXPECT_NE(Popup().skills[0], Popup().skills[1]);
  // Each roll ends on its offered skill, with a "pop" for every icon shown (16 a roll).
  EXPECT_EQ(Button1().skill()->Type, Popup().skills[0]);
  EXPECT_EQ(Button2().skill()->Type, Popup().skills[1]);
  EXPECT_EQ(Button1().iconImage->sprite, Button1().skill()->Icon);
  EXPECT_GE(game::SoundManager::playedCount - pops, 32);
  EXPECT_TRUE(Popup().pickAllSkillButton->gameObject()->activeInHierarchy());
  // The fight waits for a pick.
  Frames(120);
  EXPECT_EQ(Battle().CurrentState(), GameplayStateKey::Menu);
}

TEST_F(SkillTest, TheOfferDrawsEveryPairOfSkills) {
  // Across battles every skill is offered, never twice in one offer.
  std::set<SkillType> seen;
  for (int round = 0; round < 8; ++round) {
    if (round > 0) {
      Restart();
      content::RegisterGameContent();
    }
    Data().Level = 3;
    AddHero(300, 60);
    OpenBattle();
    engine::Random::Seed(1000 + static_cast<uint64_t>(round));
    PlaceAllAndFight();
    Frames(120);
    ASSERT_EQ(Popup().skills.size(), 2u);
    EXPECT_NE(Popup().skills[0], Popup().skills[1]);
    seen.insert(Popup().skills.begin(), Popup().skills.end());
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(SkillTest, ATapClaimsOneSkillThatFliesToItsPlaceWhileTheOtherLeaves) {
  content::RegisterSoundRecipes();
  OpenOffer();
  Press(Button2());
  EXPECT_TRUE(Popup().isPicked);
  EXPECT_FALSE(Button1().gameObject()->activeSelf());
  EXPECT_FALSE(Popup().pickAllSkillButton->gameObject()->activeSelf());
  EXPECT_FALSE(Popup().titleText->gameObject()->activeSelf());
  Frames(40);
  // In its battle place, at the place's scale, showing its price instead of the offer.
  const engine::Vec3 place = Popup().placedOneTransform->position();
  EXPECT_LT(glm::distance(Button2().transform()->position(), place), 1.0f);
  EXPECT_NEAR(Button2().transform()->localScale().x, Popup().placedOneTransform->localScale().x, 1e-3f);
  EXPECT_TRUE(Button2().IsClaimed());
  EXPECT_FALSE(Button2().selectGroup->activeSelf());
  EXPECT_EQ(game::SoundManager::lastPlayed, "SkillPlace");
  // The shade is gone and lets the pointer through; the fight starts.
  EXPECT_TRUE(Popup().IsComplete());
  EXPECT_FALSE(Popup().background->blocksRaycasts);
  EXPECT_FLOAT_EQ(Popup().background->alpha, 0.0f);
  Frames(60);
  EXPECT_EQ(Battle().CurrentState(), GameplayStateKey::Playing);
  // One claim a battle: the video for both does nothing now, and the other button stays away.
  const int videos = game::Ads::Instance()->rewardRequests;
  Popup().pickAllSkillButton->Press();
  EXPECT_EQ(game::Ads::Instance()->rewardRequests, videos);
  EXPECT_FALSE(Button1().gameObject()->activeSelf());
}

TEST_F(SkillTest, TheVideoClaimsBothAndTheirFirstPressesFire) {
  Data().CoinAmount = 1000;
  OpenOffer();
  ASSERT_TRUE(testsupport::UntilAdsReady());
  Popup().pickAllSkillButton->Press();
  EXPECT_EQ(game::Ads::Instance()->lastPlacement, "video_selectall");
  ASSERT_TRUE(testsupport::WatchAd());
  Frames(90);
  ASSERT_TRUE(Popup().IsComplete());
  EXPECT_LT(glm::distance(Button1().transform()->position(), Popup().skill1placedTransform->position()), 1.0f);
  EXPECT_LT(glm::distance(Button2().transform()->position(), Popup().skill2placedTransform->position()), 1.0f);
  EXPECT_TRUE(Button1().IsClaimed());
  EXPECT_TRUE(Button2().IsClaimed());
  Frames(40);
  Press(Button1());
  EXPECT_EQ(Coins(), 900);
  Press(Button2());
  EXPECT_EQ(Coins(), 800);
}

TEST_F(SkillTest, TheButtonsSlideAwayWhenTheBattleEnds) {
  Data().CoinAmount = 1000;
  game::UISkill& b = FightWith(SkillType::Health);
  const float y = b.rectTransform()->anchoredPosition().y;
  for (auto& e : Units().enemyUnits)
    if (game::Unit* u = e.Get()) u->TakeDamage(u->health);
  ASSERT_EQ(Battle().CurrentState(), GameplayStateKey::Win);
  Frames(60);
  EXPECT_NEAR(b.rectTransform()->anchoredPosition().y, y - 800, 1.0f);
  Press(b);  // the battle is decided: nothing is spent
  EXPECT_EQ(Coins(), 1000);
}

}  // namespace
}  // namespace skilltest
