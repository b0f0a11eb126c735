// A new player's first session from the home screen to a victory, as a player taps it, written into the
// real event store: the events in the order the game raised them, and the "level" user property.
#include "../merge/MergeSceneFixture.h"
#include "engine/ui/Button.h"
#include "game/battle/Gameplay.h"
#include "game/battle/UnitManager.h"
#include "game/battle_ui/GameplayUI.h"
#include "game/battle_ui/UIBattleHeroItem.h"
#include "game/rewards/WinPopup.h"
#include "platform/LocalAnalytics.h"
#include "support/RaisedEvents.h"
#include "support/AdsSupport.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Whether `wanted` appears in `names` in this order (others may come between).
bool InOrder(const std::vector<std::string>& names, const std::vector<std::string>& wanted) {
  auto at = names.begin();
  for (const std::string& w : wanted) {
    at = std::find(at, names.end(), w);
    if (at == names.end()) return false;
    ++at;
  }
  return true;
}

const std::string& Scene() { return engine::SceneManager::Get().activeSceneName(); }

}  // namespace

TEST_F(MergeSceneTest, AFirstSessionToAVictoryWritesItsEventsInOrderAndTheLevelProperty) {
  LoadMerge();
  // The store opens on its own thread in real time: wait for it, so no event of the session waits in the
  // queue past the won level's property (a loaded machine can open it late).
  for (int i = 0; i < 2000 && !game::Analytic::Instance()->ready; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Frames(1);
  }
  ASSERT_TRUE(game::Analytic::Instance()->ready) << "the event store did not open";
  Tap("animalCard_Crab");
  Tap("animalCard_Squid");
  Tap("animalCard_Squid");
  Seconds(0.6);
  Tap("mergeButton");
  Seconds(8);
  Tap("fightingButton");
  for (int i = 0; i < 600 && !(game::GameplayUI::Instance() && !game::GameplayUI::Instance()->uiBattleHeroItems.empty()); ++i)
    Frames(1);
  Seconds(4);  // the battle's intro
  game::GameplayUI* ui = game::GameplayUI::Instance();
  ASSERT_NE(ui, nullptr);
  ASSERT_FALSE(ui->uiBattleHeroItems.empty());
  ui->uiBattleHeroItems[0]->mButton->Press();
  Frames(2);
  ASSERT_TRUE(ui->fightButton && ui->fightButton->gameObject()->activeInHierarchy());
  ui->fightButton->Press();
  for (int i = 0; i < 60 * 120 && game::Gameplay::Instance()->CurrentState() != game::GameplayStateKey::Win; ++i) Frames(1);
  ASSERT_EQ(game::Gameplay::Instance()->CurrentState(), game::GameplayStateKey::Win);
  game::WinPopup* win = ui->WinPopup.Get();
  for (int i = 0; i < 60 * 20 && !win->ShowFinished(); ++i) Frames(1);
  Frames(30);
  ASSERT_TRUE(win->nothankButtonLevel1 && win->nothankButtonLevel1->gameObject()->activeInHierarchy());
  win->nothankButtonLevel1->Press();
  ASSERT_TRUE(testsupport::WatchAd());  // the interstitial after the coins
  for (int i = 0; i < 60 * 10 && Scene() != "Merge"; ++i) Frames(1);
  ASSERT_EQ(Scene(), "Merge");
  Frames(30);  // the queue drains one event a frame

  const std::vector<std::string> names = testsupport::RaisedNames();
  EXPECT_TRUE(InOrder(names, {"level_start1", "battle_start", "level_win1", "popup_ads_win", "battle_end", "item_claim"}))
      << ::testing::PrintToString(names);
  EXPECT_TRUE(game::Analytic::Instance()->eventDatas.empty()) << "everything reached the store";
  auto* local = dynamic_cast<platform::LocalAnalytics*>(&platform::AnalyticsService::Get());
  ASSERT_NE(local, nullptr);
  platform::EventStore store;
  std::string error;
  ASSERT_TRUE(store.Open(local->StoreFile(), error, true)) << error;
  EXPECT_EQ(store.UserProperty("level"), "2");
  // Each stored event carries this session and, once the property was set, the level it was raised at.
  for (const auto& e : store.Oldest(1000)) {
    EXPECT_EQ(e.session, local->Session());
    if (e.name == "battle_end") {
      EXPECT_EQ(e.level, 1);
    }
  }
}
