// A claimed skill button: coins pay when the balance allows, a video otherwise; the sign follows the
// balance at once; a used skill cools down for its seconds of game time.
#include "SkillFixture.h"

#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "game/analytics/Analytic.h"
#include "support/RaisedEvents.h"
#include "support/AdsSupport.h"

#include <algorithm>

namespace skilltest {
namespace {
using game::SkillType;

int64_t LastSkillFrom() {
  int64_t from = -1;
  for (const game::EventData& e : testsupport::RaisedEvents())
    if (e.EventName == "skill") from = std::get<int64_t>(e.Parameters.at(1).value);
  return from;
}

TEST_F(SkillTest, TheFirstUseCostsThePriceAndTheSignFollowsTheBalance) {
  OnlySkills({SkillType::Health, SkillType::Freeze});
  Data().CoinAmount = 150;
  game::UISkill& b = FightWith(SkillType::Health);
  ASSERT_EQ(b.skill()->Price, 100);
  EXPECT_TRUE(b.coinGroup->activeSelf());
  EXPECT_FALSE(b.adsGroup->activeSelf());
  Press(b);
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(LastSkillFrom(), static_cast<int>(game::SkillActiveBy::Gold));
  // Spent for good: the record is written with the new balance.
  EXPECT_EQ(engine::Json::parse(engine::PlayerPrefs::GetString(game::Profile::saveKey))["CoinAmount"], 50);
  // 50 < 100: the video sign; a gain back to 100 turns it to coins at once.
  EXPECT_FALSE(b.coinGroup->activeSelf());
  EXPECT_TRUE(b.adsGroup->activeSelf());
  game::Profile::Instance()->SetCoinAmount(100);
  EXPECT_TRUE(b.coinGroup->activeSelf());
  EXPECT_FALSE(b.adsGroup->activeSelf());
}

TEST_F(SkillTest, WithoutTheCoinsTheSkillIsPaidByVideo) {
  OnlySkills({SkillType::Health, SkillType::Freeze});
  Data().CoinAmount = 40;
  game::UISkill& b = FightWith(SkillType::Freeze);
  EXPECT_TRUE(b.adsGroup->activeSelf());
  const int videos = game::Ads::Instance()->rewardRequests;
  ASSERT_TRUE(testsupport::UntilAdsReady());
  Press(b);
  ASSERT_TRUE(testsupport::WatchAd());
  EXPECT_EQ(game::Ads::Instance()->rewardRequests, videos + 1);
  EXPECT_EQ(game::Ads::Instance()->lastPlacement, "video_skill");
  EXPECT_TRUE(testsupport::Raised("video_booster_Freeze"));
  EXPECT_EQ(LastSkillFrom(), static_cast<int>(game::SkillActiveBy::Reward_Video));
  EXPECT_EQ(Coins(), 40);
  EXPECT_TRUE(b.isCoodowning);
}

TEST_F(SkillTest, ASecondUseWaitsTwentySecondsOfGameTime) {
  OnlySkills({SkillType::Health, SkillType::Freeze});
  Data().CoinAmount = 1000;
  game::UISkill& b = FightWith(SkillType::Health);
  ASSERT_EQ(b.skill()->CoolDown, 20);
  Press(b);
  ASSERT_EQ(Coins(), 900);
  const double used = engine::Time::time();
  EXPECT_NEAR(b.coolDownImage->fillAmount, 1.0f, 0.002f);
  // Half-way the radial shows half; twice as fast a game halves the real wait, not the game time.
  while (engine::Time::time() - used < 10) Frames(1);
  EXPECT_NEAR(b.coolDownImage->fillAmount, 0.5f, 0.02f);
  engine::Time::SetTimeScale(2);
  while (engine::Time::time() - used < 19.9) {
    Frames(1);
    if (engine::Time::time() - used < 19.9) {
      b.button->Press();
      ASSERT_EQ(Coins(), 900) << "fired again " << engine::Time::time() - used << " s after use";
    }
  }
  engine::Time::SetTimeScale(1);
  while (engine::Time::time() - used < 20.05) Frames(1);
  EXPECT_FALSE(b.isCoodowning);
  EXPECT_FLOAT_EQ(b.coolDownImage->fillAmount, 0.0f);
  EXPECT_TRUE(log.Contains("col: 20"));
  Press(b);
  EXPECT_EQ(Coins(), 800);
}

TEST_F(SkillTest, AnOfferedButtonDoesNothingBeforeItIsClaimed) {
  OnlySkills({SkillType::Health, SkillType::Freeze});
  Data().CoinAmount = 1000;
  OpenOffer();
  game::UISkill& b = Button1();
  b.isFirstSelected = true;  // as if pressed before, yet not claimed by the popup
  Press(b);
  EXPECT_EQ(Coins(), 1000);
  EXPECT_FALSE(b.isCoodowning);
}

}  // namespace
}  // namespace skilltest
