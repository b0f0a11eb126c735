// The home screen played through taps on the real scene: animal merges, hero merges, sending models
// back, leaving early and the animal bought with a video.
#include "MergeSceneFixture.h"

#include "engine/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "game/analytics/Analytic.h"
#include "game/data/DataManager.h"
#include "game/merge/DisplayHeroInfo.h"
#include "game/merge/HeroCreator.h"
#include "game/merge/MergeSuccess.h"
#include "game/merge/UIAnimalItem.h"
#include "game/merge/UIHeroItem.h"
#include "support/AdsSupport.h"

#include "support/RaisedEvents.h"

#include <algorithm>
#include <cmath>

using game::AnimalType;
using game::RankType;

namespace {
// Plays the home screen as a player would, tapping objects by name, then checks the result in the
// visible scene, in the screen's own lists and in the profile. Heroes a test needs are put into
// the profile before the scene loads, because the screen builds its cards from the profile at that
// point. Taps that send models in change card counts and machine slots but leave the profile
// alone; the profile changes when a merge finishes or a video has been watched. The waits between
// steps give jumps, the merge and the presentation time to end.
bool Sent(const std::string& event) { return testsupport::Raised(event); }
}  // namespace

// The new profile holds one Crab, two Squids and one Whale. This merge uses up the Crab and both
// Squids, so the Whale is what remains.
TEST_F(MergeSceneTest, ANewPlayerMergesThreeAnimalsIntoACommonHero) {
  game::MergeSceneUI* screen = LoadMerge();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(Active("mergeButton"));
  EXPECT_FALSE(Active("fightingButton"));  // no hero yet
  EXPECT_TRUE(Active("animalMergeMachine"));
  EXPECT_FALSE(Active("heroMergeMachine"));

  Tap("animalCard_Crab");
  Tap("animalCard_Squid");
  // One card stands for both Squids, so it is tapped twice. The taps take a few frames each, and
  // the count of three includes models still in the air.
  Tap("animalCard_Squid");
  game::MergeMachine* machine = screen->animalMergeMachine.Get();
  EXPECT_EQ(machine->GetJumpInCount(), 3);
  EXPECT_FALSE(Active("mergeGroupUI"));  // no fourth model can be picked
  // The wait lets the last jump land before the machine is asked whether it is full.
  Seconds(0.6);
  EXPECT_TRUE(machine->IsFull());
  EXPECT_TRUE(Active("mergeButton"));
  // Nothing is in the record before the merge.
  EXPECT_EQ(profile()->GetAnimalSum(), 4);
  EXPECT_TRUE(profile()->GetUnlockHeros().empty());

  Tap("mergeButton");
  EXPECT_TRUE(machine->IsMerging);
  EXPECT_FALSE(Active("mergeButton"));
  Seconds(2.3);
  EXPECT_FALSE(machine->IsMerging);
  // The assertion stops the test here if no hero was made, since the next line indexes the list.
  ASSERT_EQ(profile()->GetUnlockHeros().size(), 1u);
  const game::HeroType& hero = profile()->GetUnlockHeros()[0];
  EXPECT_EQ(hero.RankType, RankType::Common);
  EXPECT_EQ(hero.types, (std::vector<AnimalType>{AnimalType::Crab, AnimalType::Squid, AnimalType::Squid}));
  // Four animals less the three merged leaves one.
  EXPECT_EQ(profile()->GetAnimalSum(), 1);
  EXPECT_EQ(profile()->GetAnimalNumber(AnimalType::Whale), 1);
  EXPECT_EQ(screen->CurrentState(), game::MergeState::MergeSuccess);
  ASSERT_TRUE(screen->mergeHero);
  EXPECT_TRUE(Sent("merge"));
  // An animal merge leaves the static total at 0; a hero merge stores the summed power of its
  // heroes there.
  EXPECT_EQ(game::MergeMachine::LastMergeTotalPower, 0);

  // The presentation ends with only the way to the battle: one animal and one hero cannot merge.
  Seconds(5);
  EXPECT_FALSE(screen->ShowBackButton());
  EXPECT_FALSE(Active("backButton"));
  EXPECT_TRUE(Active("fightingButton"));
  EXPECT_TRUE(machine->items.empty());
  std::string powerShown;
  ASSERT_TRUE(engine::SceneQuery::TextShownBy("powerText", powerShown));
  EXPECT_EQ(powerShown, std::to_string(hero.Power()));

  // The record on disk holds the same.
  EXPECT_FALSE(profile()->HasUnsavedChanges());
  game::UserData stored;
  // Parsing the saved text back proves that the merge reached storage and not just the profile in
  // memory.
  ASSERT_TRUE(game::FromSavedText(engine::PlayerPrefs::GetString(game::Profile::saveKey), stored).ok);
  ASSERT_EQ(stored.heros.size(), 1u);
  EXPECT_EQ(stored.heros[0].ID, hero.ID);

  // Play leads to the battle, once, and remembers that the player found the button.
  int plays = 0;
  // The event is static and the handler captures a local by reference, so it is cleared at the end
  // of the test; a handler left behind would write to a dead variable.
  game::MergeSuccess::OnPlayClicked.Add([&] { ++plays; });
  Tap("fightingButton");
  EXPECT_EQ(plays, 1);
  EXPECT_TRUE(testsupport::UntilSceneLoaded("FightingGame"));
  EXPECT_TRUE(profile()->UserData().IsTutorialMergeClickPlay);
  game::MergeSuccess::OnPlayClicked.Clear();
}

// Heroes of one rank merge into a single hero of the next rank. The three Common heroes go in, and
// the UnCommon one is there to show what the rank filter does.
TEST_F(MergeSceneTest, HeroMergeOfOneRankHidesOtherRanksAndCountsPowerFromTheAverage) {
  // Three Common heroes and one UnCommon one.
  std::vector<game::HeroType> commons;
  for (int i = 0; i < 3; ++i) commons.push_back(game::HeroCreator::CreateHeroData(AnimalType::Crab, AnimalType::Whale, AnimalType::Squid));
  game::HeroType uncommon = game::HeroCreator::CreateHeroData(AnimalType::Shark, AnimalType::Crab, AnimalType::Crab);
  // The rank is set by hand so that the fourth hero is sure to differ from the other three.
  uncommon.RankType = RankType::UnCommon;
  for (auto& h : commons) profile()->AddHero(h);
  profile()->AddHero(uncommon);
  game::MergeSceneUI* screen = LoadMerge();
  ASSERT_EQ(screen->uiHeroItems.size(), 4u);
  EXPECT_EQ(screen->uiHeroItems.back()->Rank, RankType::UnCommon);  // Common first

  Tap("heroTab");
  EXPECT_TRUE(Active("heroMergeMachine"));
  EXPECT_FALSE(Active("animalMergeMachine"));
  Tap("heroCard_" + commons[0].ID);
  // The cards need a moment to settle after the tap before their visibility is checked.
  Seconds(0.3);
  EXPECT_FALSE(Active("heroCard_" + uncommon.ID));  // the rank filter
  EXPECT_FALSE(Active("heroCard_" + commons[0].ID));
  EXPECT_TRUE(Active("heroCard_" + commons[1].ID));
  Tap("heroCard_" + commons[1].ID);
  Tap("heroCard_" + commons[2].ID);
  Seconds(0.6);
  // The total is summed from the cards before the merge, while the three heroes still exist. The
  // UnCommon hero is left out because it is not merged.
  int total = 0;
  for (auto& card : screen->uiHeroItems)
    if (card->Rank == RankType::Common) total += card->Power;
  Tap("mergeButton");
  Seconds(2.3);
  EXPECT_EQ(game::MergeMachine::LastMergeTotalPower, total);
  // Four heroes less three, plus the new one, makes two. The untouched UnCommon hero comes first
  // and the new hero is appended at index 1.
  ASSERT_EQ(profile()->GetUnlockHeros().size(), 2u);
  const game::HeroType& made = profile()->GetUnlockHeros()[1];
  EXPECT_EQ(made.RankType, RankType::UnCommon);
  // No consumed hero may remain in the record under its old ID.
  for (auto& h : commons)
    for (auto& kept : profile()->GetUnlockHeros()) EXPECT_NE(kept.ID, h.ID);

  // The presentation first shows the average power of the merged heroes, and later the new hero's
  // real power. A total of 100 would show 33, and 101 would show 34.
  std::string shown;
  ASSERT_TRUE(engine::SceneQuery::TextShownBy("powerText", shown));
  EXPECT_EQ(shown, std::to_string(static_cast<int>(std::nearbyint(total / 3.0))));
  Seconds(3.2);
  ASSERT_TRUE(engine::SceneQuery::TextShownBy("powerText", shown));
  EXPECT_EQ(shown, std::to_string(made.Power()));
  // Back to the tabs: the hero tab and machine stay current; consumed cards stay hidden.
  Seconds(1.5);
  ASSERT_TRUE(Active("backButton"));  // four animals are left
  Tap("backButton");
  // The state reads MergeAnimalTab although the hero machine is in use, so it does not tell which
  // tab is open; currentMachine does.
  EXPECT_EQ(screen->CurrentState(), game::MergeState::MergeAnimalTab);
  EXPECT_TRUE(Active("heroMergeMachine"));
  EXPECT_EQ(screen->currentMachine.Get(), screen->heroMergeMachine.Get());
  Seconds(0.3);
  // With the machine emptied the rank filter no longer applies, so a card it had hidden is back.
  EXPECT_TRUE(Active("heroCard_" + uncommon.ID));
  EXPECT_TRUE(Active("heroCard_" + made.ID));
  for (auto& h : commons) EXPECT_FALSE(Active("heroCard_" + h.ID));
}

TEST_F(MergeSceneTest, SendingAModelBackOutRestoresItsCard) {
  game::MergeSceneUI* screen = LoadMerge();
  game::UIAnimalItem* crab = screen->uiMergeItemDic[AnimalType::Crab].Get();
  Tap("animalCard_Crab");
  EXPECT_EQ(crab->number, 0);
  EXPECT_FALSE(crab->numberText->gameObject()->activeSelf());
  EXPECT_TRUE(crab->rewardIcon->activeSelf());
  // The Crab has to land before its slot is tapped to send it back.
  Seconds(0.6);
  Tap("Slot1");
  EXPECT_EQ(screen->animalMergeMachine->GetJumpInCount(), 0);
  EXPECT_EQ(crab->number, 1);
  EXPECT_TRUE(crab->numberText->gameObject()->activeSelf());
  EXPECT_FALSE(crab->rewardIcon->activeSelf());
  // The picking area, hidden while three models are in, is available here.
  EXPECT_TRUE(Active("mergeGroupUI"));
  // The freed slot is the first one taken again.
  Tap("animalCard_Squid");
  // The slot is reserved as the jump starts, so it can be checked before the Squid lands.
  ASSERT_EQ(screen->animalMergeMachine->placedSlots.size(), 1u);
  EXPECT_EQ(screen->animalMergeMachine->placedSlots[0].Get(), screen->animalMergeMachine->slots[0].Get());
  // Sending models in and out changed the card's number but not the animals the player owns.
  EXPECT_EQ(profile()->GetAnimalSum(), 4);
}

TEST_F(MergeSceneTest, LeavingBeforeAMergeLosesNothing) {
  LoadMerge();
  // Writing the starting profile first makes sure there is a stored copy to compare with at the
  // end.
  profile()->Write();
  const std::string before = engine::PlayerPrefs::GetString(game::Profile::saveKey);
  Tap("animalCard_Whale");
  Tap("animalCard_Squid");
  Seconds(0.6);
  // Loading the scene again while two models sit in the machine stands for leaving without a
  // merge.
  LoadMerge();
  Frames(2);
  EXPECT_EQ(profile()->GetAnimalNumber(AnimalType::Crab), 1);
  EXPECT_EQ(profile()->GetAnimalNumber(AnimalType::Squid), 2);
  EXPECT_EQ(profile()->GetAnimalNumber(AnimalType::Whale), 1);
  game::UserData stored;
  ASSERT_TRUE(game::FromSavedText(engine::PlayerPrefs::GetString(game::Profile::saveKey), stored).ok);
  EXPECT_EQ(stored.animalNumberDic, profile()->UserData().animalNumberDic);
  EXPECT_TRUE(stored.heros.empty());
  (void)before;
}

TEST_F(MergeSceneTest, AnEmptyAnimalCardOffersTheVideoAndGrantsTheAnimal) {
  game::MergeSceneUI* screen = LoadMerge();
  game::UIAnimalItem* shark = screen->uiMergeItemDic[AnimalType::Shark].Get();
  EXPECT_TRUE(shark->lockIcon->activeSelf());
  EXPECT_TRUE(shark->rewardIcon->activeSelf());
  Tap("animalCard_Shark");
  EXPECT_TRUE(Active("RewardConfirmPopup"));
  // The event name ends with the animal's name, so offers for different animals can be told apart.
  EXPECT_TRUE(Sent("video_open_itemShark"));
  Tap("closeButton");
  EXPECT_FALSE(Active("RewardConfirmPopup"));
  EXPECT_EQ(profile()->GetAnimalNumber(AnimalType::Shark), 0);

  // An ad has to be ready before the reward button is pressed, otherwise there would be no video
  // to watch.
  ASSERT_TRUE(testsupport::UntilAdsReady());
  Tap("animalCard_Shark");
  Tap("rewardButton");
  EXPECT_EQ(profile()->GetAnimalNumber(AnimalType::Shark), 0);  // only a video watched to its end pays
  ASSERT_TRUE(testsupport::WatchAd());
  EXPECT_FALSE(Active("RewardConfirmPopup"));
  EXPECT_EQ(profile()->GetAnimalNumber(AnimalType::Shark), 1);
  // The card shows the new animal without the scene being loaded again.
  EXPECT_EQ(shark->number, 1);
  EXPECT_FALSE(shark->rewardIcon->activeSelf());
  EXPECT_TRUE(Sent("item_claim"));
  EXPECT_EQ(game::Ads::Instance()->lastPlacement, "video_item");
}

TEST_F(MergeSceneTest, AHeroWhoseModelIsMissingIsLoggedAndKept) {
  game::HeroType odd = game::HeroCreator::CreateHeroData(AnimalType::Shark, AnimalType::Whale, AnimalType::Whale);
  game::HeroType fine = game::HeroCreator::CreateHeroData(AnimalType::Crab, AnimalType::Crab, AnimalType::Crab);
  profile()->AddHero(odd);
  profile()->AddHero(fine);
  // The configuration names a model nobody made (it is kept for the whole run: put it back after).
  auto* pick = const_cast<game::BodyPick*>(game::DataManager::Instance()->FindBodyPick(odd.Type1(), odd.Type2(), odd.Type3()));
  // This check comes before the entry is touched, so stopping here leaves the table unchanged.
  ASSERT_NE(pick, nullptr);
  const std::string savedId = pick->ID;
  pick->ID = "NoSuchModel";
  game::MergeSceneUI* screen = LoadMerge();
  // The ID goes back straight after the load and before the next assertion that can end the test;
  // otherwise later tests would see the wrong model name.
  pick->ID = savedId;
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(log.Contains("hero " + odd.ID + " cannot be shown", engine::LogLevel::Error));
  ASSERT_EQ(screen->uiHeroItems.size(), 1u);
  EXPECT_EQ(screen->uiHeroItems[0]->Type->ID, fine.ID);
  // The hero without a model loses its card, not its place in the record.
  EXPECT_EQ(profile()->GetUnlockHeros().size(), 2u);
  EXPECT_TRUE(Active("fightingButton"));
}
