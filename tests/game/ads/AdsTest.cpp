// Full-screen ads before the ad service is started: nothing is shown, callers go on at once.
#include "game/ads/Ads.h"
#include "game/ads/BannerManager.h"
#include "support/EngineFixture.h"

namespace {

class AdsTest : public testsupport::EngineTest {};

TEST_F(AdsTest, BeforeInitialisationAnInterstitialCompletesAndAVideoPaysAtOnce) {
  game::Ads* ads = game::Ads::Instance();
  int completed = 0, paid = 0;
  ads->ShowInterstitial([&] { ++completed; }, "inter");
  ads->ShowVideoReward([&] { ++paid; }, "video_openslot");
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(ads->lastPlacement, "video_openslot");
  // Empty callbacks are fine.
  ads->ShowInterstitial(nullptr, "inter");
  ads->ShowVideoReward(nullptr, "video_skill");
  EXPECT_EQ(ads->rewardRequests, 2);
}

TEST_F(AdsTest, BannerRequestsAreCounted) {
  game::BannerManager::Instance()->RequestBanner(false);
  game::BannerManager::Instance()->RequestBanner(true);
  EXPECT_EQ(game::BannerManager::Instance()->requestCount, 2);
  EXPECT_TRUE(game::BannerManager::Instance()->lastForceMax);
}

}  // namespace
