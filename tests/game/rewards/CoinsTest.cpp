// Coins a player sees and spends: the coin bar, the victory's coins flying into it one by one, and the
// battle's physical coins, through the real scenes.
#include "game/rewards/RewardsFixture.h"

#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "game/foundation/Layers.h"
#include "game/rewards/CoinManager.h"
#include "game/rewards/UICoinBar.h"
#include "game/rewards/UICoinCollect.h"
#include "support/AdsSupport.h"

#include <string>
#include <vector>

namespace battletest {
namespace {

// Follows coins along two paths. Coins of a payout fly across the canvas, and the saved balance
// grows as they land; physical coins drop in the battle and add to the reward shown at victory.
// Tests of the first path listen to the balance event and compare it with the bar frame by frame.
// Both kinds come from pools, so the tests also check that a used coin returns and is handed out
// again. The reward amount is static, which is why tests copy it or reset it before counting.
class CoinsTest : public RewardsTest {
 protected:
  // Coins, not ads: every ad these tests meet plays to its end at once.
  void SetUp() override {
    RewardsTest::SetUp();
    testsupport::WatchAdsAtOnce();
  }
  static game::Profile& profile() { return *game::Profile::Instance(); }
  // The bar is looked up anew at each call because a scene change replaces it.
  static game::UICoinBar* Bar() { return engine::FindObjectOfType<game::UICoinBar>(); }
  static std::string BarText() { return Bar() ? Bar()->coinText->text : std::string("(no bar)"); }

  // Every change of the balance, as the player sees it land.
  void WatchBalance() {
    // The fixture itself is the key under which the listener is later removed.
    game::Profile::OnCoinChanged.Add(this, [this] { balances.push_back(profile().CoinAmount()); });
  }
  void TearDown() override {
    // The event is static and outlives the fixture, so the listener must go before the fixture
    // does. This runs for tests that never watched the balance as well.
    game::Profile::OnCoinChanged.Remove(this);
    RewardsTest::TearDown();
  }
  // Frames until the home screen is back, checking on each that the bar shows the balance.
  void PayOutUntilHome() {
    // The limit of 600 frames keeps a payout that never ends from hanging the test; the caller
    // then checks which scene it reached.
    for (int i = 0; i < 600 && Scene() != "Merge"; ++i) {
      Frames(1);
      // The frame just run may have changed the scene, and the battle's bar and coin collector are
      // gone by then.
      if (Scene() != "Merge") {
        ASSERT_EQ(BarText(), std::to_string(profile().CoinAmount())) << "frame " << i;
        maxInFlight = std::max(maxInFlight, game::UICoinCollect::Instance->CoinsInFlight());
      }
    }
  }
  std::vector<int> balances;
  int maxInFlight = 0;
};

TEST_F(CoinsTest, AVictoryAtLevelOnePaysItsCoinsOneByOneIntoTheBarAndTheSave) {
  // A known, non-zero balance shows that the coins are added to what the player had.
  profile().SetCoinAmount(40);
  WinBattle(1);
  // A copy is kept because the static amount may change once the game moves on.
  const int reward = game::WinPopup::rewardCoinAmount;
  ASSERT_TRUE(reward == 250 || reward == 300 || reward == 350) << reward;
  EXPECT_EQ(BarText(), "40") << "the battle screen shows the balance";
  WatchBalance();
  Win().nothankButtonLevel1->Press();
  Win().nothankButtonLevel1->Press();  // a second tap pays nothing more
  PayOutUntilHome();
  ASSERT_EQ(Scene(), "Merge");
  // Coins are worth 10 apiece, so a reward of 250 means 25 changes, running 50, 60 and so on up to
  // 290.
  ASSERT_EQ(balances.size(), static_cast<size_t>(reward / 10));
  for (size_t i = 0; i < balances.size(); ++i) EXPECT_EQ(balances[i], 40 + 10 * static_cast<int>(i + 1));
  EXPECT_GT(maxInFlight, 1) << "the coins were seen flying";
  EXPECT_EQ(Data().Level, 2);
  Frames(2);
  EXPECT_EQ(BarText(), std::to_string(40 + reward)) << "the home screen's bar";
  // After the restart the profile is fetched again, so the amount has to come from the save.
  Restart();
  EXPECT_EQ(game::Profile::Instance()->CoinAmount(), 40 + reward) << "saved";
}

TEST_F(CoinsTest, DoublingPaysTwiceTheCoinsCoinByCoin) {
  WinBattle(2);
  const int reward = game::WinPopup::rewardCoinAmount;
  const int start = profile().CoinAmount();
  WatchBalance();
  Win().rewardButton->Press();
  PayOutUntilHome();
  ASSERT_EQ(Scene(), "Merge");
  // Doubling sends out twice as many coins of the same value: a reward of 250 would give 50
  // changes.
  EXPECT_EQ(balances.size(), static_cast<size_t>(2 * reward / 10));
  EXPECT_EQ(profile().CoinAmount(), start + 2 * reward);
  EXPECT_EQ(Claims(2), 2) << "each animal granted twice, reported once";
}

TEST_F(CoinsTest, APayoutSpawnsWithinHalfASecondGrowsThePoolOnceAndCompletesOnce) {
  AddHero(300, 60);
  OpenBattle();
  game::UICoinCollect* collect = game::UICoinCollect::Instance.Get();
  ASSERT_NE(collect, nullptr);
  ASSERT_EQ(collect->coinPool.size(), 20u);
  const int start = profile().CoinAmount();
  int completions = 0;
  // With 25 coins asked of a pool of 20, five have to be made on the spot.
  collect->Collect(25, 10, [&completions] { ++completions; });
  engine::Engine::RunFor(0.52);
  EXPECT_EQ(collect->movingCoins.size(), 25u) << "every coin is out within half a second";
  // They pop out around the spawn point, within the scatter radius (in canvas units).
  engine::RectTransform* spawn = collect->spawnPoint.Get();
  for (auto& c : collect->movingCoins) {
    // Positions are in world units, so the distance is divided by the canvas scale before it is
    // compared with the radius. The extra 1 is a margin.
    const float d = glm::distance(c->position(), spawn->position()) / spawn->lossyScale().x;
    EXPECT_LE(d, collect->randomRadius + 1);
  }
  EXPECT_EQ(collect->coinPool.size(), 25u) << "five more coins were made";
  // The coins are out but none has landed, so the balance has not moved.
  EXPECT_EQ(profile().CoinAmount(), start);
  engine::Engine::RunFor(2.5);
  EXPECT_EQ(profile().CoinAmount(), start + 250);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(collect->CoinsInFlight(), 0) << "landed coins go back to the pool";
  // Three coins fit in the enlarged pool, so nothing new is made.
  collect->Collect(3, 10, [&completions] { ++completions; });
  engine::Engine::RunFor(3);
  EXPECT_EQ(collect->coinPool.size(), 25u) << "the pool keeps what it made";
  EXPECT_EQ(completions, 2);
  collect->Collect(0, 10, [&completions] { ++completions; });
  Frames(3);
  EXPECT_EQ(completions, 3) << "an empty payout completes at once";
}

// --- physical coins ---

struct Contacts {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::vector<bool> ground;  // each contact: the ground (true) or something else
  bool reenable;             // disabled and enabled again before a last ground contact
  // How many times the coin's value is expected to be added to the reward.
  int counted;
};

// Takes the battle helpers from CoinsTest and one row of contacts as its parameter.
class CoinLandingTest : public CoinsTest, public ::testing::WithParamInterface<Contacts> {};

TEST_P(CoinLandingTest, ACoinCountsOnceForEachTimeItIsOut) {
  AddHero(300, 60);
  OpenBattle();
  game::CoinManager* manager = game::CoinManager::Instance.Get();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->coins.size(), 20u);
  game::Coin* coin = manager->getCoin();
  ASSERT_NE(coin, nullptr);
  // A kinematic coin does not fall, so the real ground cannot add a contact of its own.
  coin->Rib->SetIsKinematic(true);  // only the contacts below touch it
  EXPECT_EQ(coin, manager->coins.front().Get()) << "the first free coin";
  engine::GameObject* rock = engine::GameObject::Create("rock");
  // The contacts are built by hand and passed straight to the coin, so their order is exact.
  engine::Collision onRock{rock->AddComponent<engine::BoxCollider>()};
  engine::Collision onGround{engine::GameObject::Find("Ground")->GetComponent<engine::Collider>()};
  game::WinPopup::rewardCoinAmount = 0;
  for (bool g : GetParam().ground) coin->OnCollisionEnter(g ? onGround : onRock);
  // The wait gives a landed coin time to be put away before it is enabled again.
  engine::Engine::RunFor(1.1);
  if (GetParam().reenable) {
    // Enabling the coin again starts a new outing, in which a ground contact counts once more.
    coin->gameObject()->SetActive(true);
    coin->OnCollisionEnter(onGround);
    engine::Engine::RunFor(1.1);
  }
  EXPECT_EQ(game::WinPopup::rewardCoinAmount, GetParam().counted * game::Coin::Value());
}

// Two ground contacts in one outing count once, while one contact in each of two outings counts
// twice. Contacts with other things count for nothing.
INSTANTIATE_TEST_SUITE_P(Coins, CoinLandingTest,
                         ::testing::Values(Contacts{"GroundOnce", {true}, false, 1},
                                           Contacts{"SomethingElseThenGround", {false, true}, false, 1},
                                           Contacts{"GroundTwice", {true, true}, false, 1},
                                           Contacts{"NeverTheGround", {false, false}, false, 0},
                                           Contacts{"OutAgainAfterLanding", {true}, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinsTest, ADroppedCoinLandsOnTheBattlefieldAndTheGatherSweepsTheRest) {
  AddHero(300, 60);
  OpenBattle();
  game::CoinManager* manager = game::CoinManager::Instance.Get();
  game::WinPopup::rewardCoinAmount = 0;
  game::Coin* dropped = manager->getCoin();
  // This coin is left to physics: it falls from a height of 3 and must touch the ground, count
  // itself and return to the pool unaided.
  dropped->transform()->SetPosition({0, 3, 0});
  engine::Engine::RunFor(3);
  EXPECT_FALSE(dropped->gameObject()->activeSelf()) << "back in the pool";
  EXPECT_EQ(game::WinPopup::rewardCoinAmount, game::Coin::Value());

  game::Coin* lying = manager->getCoin();
  EXPECT_EQ(lying, dropped) << "the pool hands out the freed coin again";
  // Being kinematic keeps the coin where it is placed, so it can only leave the field through the
  // gather.
  lying->Rib->SetIsKinematic(true);
  lying->transform()->SetPosition({2, 0.1f, 2});
  manager->CollectAllCoin();
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(lying->gameObject()->activeSelf()) << "swept to the coin point and put away";
  // Coins were reused throughout, so the pool has not grown.
  EXPECT_EQ(manager->coins.size(), 20u);
}

}  // namespace
}  // namespace battletest
