// The home screen's tutorials played through taps on the real scene: the hand's order over the animal
// cards, the first merge, PLAY after it, and the hero merge once a third hero is made.
#include "../merge/MergeSceneFixture.h"
#include "TutorialSupport.h"

#include "engine/ui/Button.h"
#include "game/flow/TutorialSteps.h"
#include "game/merge/HeroCreator.h"
#include "game/merge/MergeSuccess.h"
#include "game/merge/UIAnimalItem.h"
#include "game/merge/UIHeroItem.h"
#include "game/rewards/RewardConfirmPopup.h"

#include <algorithm>

using game::AnimalType;
using namespace tutorialtest;

namespace {


// Gives the first one found, or null. The search passes over inactive objects, so a sequence on a
// hidden button has to be reached another way, as ClickPlay does.
template <typename T>
T* Sequence() {
  std::vector<T*> found;
  engine::World::Get().FindObjectsOfType(found);
  return found.empty() ? nullptr : found.front();
}

// PLAY stays hidden until a hero is owned, so this goes down from the button itself and takes
// inactive children too.
game::TutorialClickPlay* ClickPlay(game::MergeSceneUI* screen) {
  return screen->fightingButton->gameObject()->GetComponentInChildren<game::TutorialClickPlay>(true);
}

// Puts the first animal cards in this order, as a scene could list them, and starts the picking again.
void ListCardsFirst(game::MergeSceneUI* screen, const std::vector<AnimalType>& order) {
  auto& items = screen->uiAnimalItems;
  // Brings the wanted cards to the front and leaves the others in their old order; the sort then
  // arranges the front by place in the list. With Crab, Squid, Whale asked for, a row of Squid,
  // Shark, Whale, Crab becomes Squid, Whale, Crab, Shark and then Crab, Squid, Whale, Shark. Each
  // animal asked for needs exactly one card, or the sorted range would not fit the cards brought
  // forward.
  std::stable_partition(items.begin(), items.end(), [&](const auto& c) {
    return std::find(order.begin(), order.end(), c->Type) != order.end();
  });
  std::sort(items.begin(), items.begin() + static_cast<long>(order.size()), [&](const auto& a, const auto& b) {
    return std::find(order.begin(), order.end(), a->Type) < std::find(order.begin(), order.end(), b->Type);
  });
  auto* merge = Sequence<game::Tutorial1MergeScene>();
  ASSERT_NE(merge, nullptr);
  ASSERT_EQ(merge->stepIndex, 0);
  // The step has already started on the old order, so it is started again to choose its card from
  // the new one. The check above makes sure that no pick has ended it yet.
  merge->CurrentStep()->OnStart();
}

// A card order to set up and the card the hand must point at before each pick, so the same name
// can stand twice.
struct HandOrderCase {
  const char* name;
  std::vector<AnimalType> order;  // empty: as the screen sorted them (most first)
  std::vector<std::string> pointed;
};

class TutorialHandOrder : public MergeSceneTest, public ::testing::WithParamInterface<HandOrderCase> {};

TEST_P(TutorialHandOrder, TheHandLeadsFromCardToCardAndTheThirdPickEndsTheStep) {
  game::MergeSceneUI* screen = LoadMerge();
  if (!GetParam().order.empty()) ListCardsFirst(screen, GetParam().order);
  auto* merge = Sequence<game::Tutorial1MergeScene>();
  for (const std::string& card : GetParam().pointed) {
    EXPECT_EQ(merge->stepIndex, 0);
    ASSERT_EQ(PointedAt(kMergeHand), card);
    TapWhereTheHandPoints(kMergeHand);
  }
  Frames(1);
  EXPECT_EQ(merge->stepIndex, 1) << "three picks end the step";
  EXPECT_EQ(PointedAt(kMergeHand), "") << "no hand until MERGE shows";
  // The step ends with the third pick but MERGE comes up a little later, so the hand is checked
  // both in the gap and after it.
  Seconds(0.6);
  EXPECT_EQ(PointedAt(kMergeHand), "mergeButton");
}

// The Squid card is asked for twice when it leads the row but only once when it stands second, so
// the two rows cover different paths of the hand.
INSTANTIATE_TEST_SUITE_P(
    Counts, TutorialHandOrder,
    ::testing::Values(HandOrderCase{"NewPlayerTwoOneOne", {}, {"animalCard_Squid", "animalCard_Squid", "animalCard_Whale"}},
                      HandOrderCase{"OneTwoOne",
                                    {AnimalType::Crab, AnimalType::Squid, AnimalType::Whale},
                                    {"animalCard_Crab", "animalCard_Squid", "animalCard_Whale"}}),
    [](const ::testing::TestParamInfo<HandOrderCase>& info) { return std::string(info.param.name); });

TEST_F(MergeSceneTest, TutorialPicksCountUsesNotCardsAndAnAnimalSentBackCountsNoMore) {
  game::MergeSceneUI* screen = LoadMerge();
  ListCardsFirst(screen, {AnimalType::Crab, AnimalType::Squid, AnimalType::Whale});
  auto* merge = Sequence<game::Tutorial1MergeScene>();
  auto* pick = dynamic_cast<game::StepPick3Animals*>(merge->CurrentStep());
  ASSERT_NE(pick, nullptr);
  Tap("animalCard_Squid");
  // The model has to land in its slot before a tap there can send it back.
  Seconds(0.6);
  Tap("Slot1");  // the model goes back to its card
  EXPECT_TRUE(pick->picked.empty());
  EXPECT_EQ(PointedAt(kMergeHand), "animalCard_Crab");
  // The second card twice, then the first: three uses of two cards.
  Tap("animalCard_Squid");
  Tap("animalCard_Squid");
  // Two uses so far. Had the Squid that was sent back still counted, this would be the third and
  // the step would be over. Counting different cards instead of uses would leave the total at two
  // after the Crab, and the step would never end here.
  EXPECT_EQ(merge->stepIndex, 0);
  Tap("animalCard_Crab");
  EXPECT_EQ(merge->stepIndex, 1);
}

TEST_F(MergeSceneTest, TheFirstMergeThenPlayCompleteTheirSequencesAndReportEachStep) {
  game::MergeSceneUI* screen = LoadMerge();
  auto* merge = Sequence<game::Tutorial1MergeScene>();
  game::TutorialClickPlay* play = ClickPlay(screen);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->stepIndex, -1) << "PLAY is not shown yet, so its sequence has not looked";
  EXPECT_EQ(PointedAt(kMergeHand), "animalCard_Squid");
  for (int i = 0; i < 3; ++i) TapWhereTheHandPoints(kMergeHand);
  // MERGE needs this time to show before the hand can point at it.
  Seconds(0.6);
  TapWhereTheHandPoints(kMergeHand);  // MERGE
  Frames(1);
  EXPECT_TRUE(profile()->UserData().IsTutorialMergeComplete);
  EXPECT_FALSE(merge->enabled());
  EXPECT_EQ(PointedAt(kMergeHand), "");
  // PLAY shows during the new hero's presentation, and its hand with it.
  Seconds(6);
  ASSERT_TRUE(Active("fightingButton"));
  EXPECT_EQ(play->stepIndex, 0);
  EXPECT_EQ(PointedAt(kPlayHand), "fightingButton");
  TapWhereTheHandPoints(kPlayHand);
  EXPECT_TRUE(profile()->UserData().IsTutorialMergeClickPlay);
  EXPECT_EQ(PointedAt(kPlayHand), "");
  Frames(2);
  const std::vector<std::string> events = tutorialtest::TutorialEvents();
  // Each step is reported once as it starts and once as it ends, so three steps give six entries,
  // in the order they were played.
  EXPECT_EQ(events, (std::vector<std::string>{"tutorial_merge_pick_animals", "tutorial_merge_pick_animals",
                                              "tutorial_merge_click_merge", "tutorial_merge_click_merge",
                                              "tutorial_merge_click_play", "tutorial_merge_click_play"}));
}

TEST_F(MergeSceneTest, TheHeroMergeTutorialWaitsForAThirdHeroAndStartsOnTheNewHerosBack) {
  // Two heroes are one short of the three the sequence needs, and the three Crabs added next are
  // what the third is made from.
  for (int i = 0; i < 2; ++i) profile()->AddHero(game::HeroCreator::CreateHeroData(AnimalType::Crab, AnimalType::Whale, AnimalType::Squid));
  profile()->AddAnimal(AnimalType::Crab, 3);
  game::UserData& data = profile()->UserData();
  // With both earlier sequences done, neither plays its own steps on the way to the third hero.
  data.IsTutorialMergeComplete = data.IsTutorialMergeClickPlay = true;
  game::MergeSceneUI* screen = LoadMerge();
  auto* hero = Sequence<game::Tutorial1MergeHero>();
  ASSERT_NE(hero, nullptr);
  Frames(2);
  EXPECT_EQ(hero->stepIndex, -1) << "two heroes: the sequence stays idle";
  EXPECT_TRUE(hero->enabled());
  EXPECT_EQ(PointedAt(kHeroHand), "");

  Tap("animalCard_Crab");
  Tap("animalCard_Crab");
  Tap("animalCard_Crab");
  Seconds(0.6);
  Tap("mergeButton");
  // Leaves time for the merge and the new hero's presentation, which ends with the back button on
  // show.
  Seconds(7.5);
  ASSERT_EQ(profile()->GetUnlockHeros().size(), 3u);
  EXPECT_EQ(hero->stepIndex, -1) << "a third hero alone does not start it";
  ASSERT_TRUE(Active("backButton"));
  // This tap is what starts the sequence; the count of three had been reached before it with the
  // step still at -1.
  Tap("backButton");
  EXPECT_EQ(hero->stepIndex, 0);
  EXPECT_EQ(PointedAt(kHeroHand), "heroTab");

  // HEROES, then the three cards in turn with PLAY out of the way, then MERGE.
  TapWhereTheHandPoints(kHeroHand);
  Frames(1);
  EXPECT_EQ(hero->stepIndex, 1);
  EXPECT_FALSE(Active("fightingButton"));
  for (int i = 0; i < 3; ++i) {
    // The hand follows the order of the hero items. Each hero must land before the next card is
    // pointed at, hence the wait at the end of every round.
    ASSERT_EQ(PointedAt(kHeroHand), screen->uiHeroItems[static_cast<size_t>(i)]->gameObject()->name()) << i;
    TapWhereTheHandPoints(kHeroHand);
    EXPECT_EQ(PointedAt(kHeroHand), "") << "no hand while a hero is in the air";
    Seconds(0.6);
  }
  EXPECT_EQ(hero->stepIndex, 2);
  EXPECT_EQ(PointedAt(kHeroHand), "mergeButton");
  TapWhereTheHandPoints(kHeroHand);
  Frames(1);
  EXPECT_TRUE(data.IsTutorialMergeHeroComplete);
  EXPECT_FALSE(hero->enabled());
  // The flag is set within a frame of the tap, but the merge itself takes longer. It uses up three
  // heroes and gives one back: 3 - 3 + 1 = 1.
  Seconds(2.5);
  EXPECT_EQ(profile()->GetUnlockHeros().size(), 1u) << "the three made one";
}

TEST_F(MergeSceneTest, LeavingTheHeroTabMidwayPointsBackAtItAndBringsPlayBack) {
  // Owning three heroes from the start lets the sequence begin without a merge or a tap on the
  // back button.
  for (int i = 0; i < 3; ++i) profile()->AddHero(game::HeroCreator::CreateHeroData(AnimalType::Crab, AnimalType::Whale, AnimalType::Squid));
  game::UserData& data = profile()->UserData();
  data.IsTutorialMergeComplete = data.IsTutorialMergeClickPlay = true;
  LoadMerge();
  auto* hero = Sequence<game::Tutorial1MergeHero>();
  EXPECT_EQ(hero->stepIndex, 0) << "three heroes on arrival: it starts on the first frame";
  TapWhereTheHandPoints(kHeroHand);
  Frames(1);
  ASSERT_EQ(hero->stepIndex, 1);
  EXPECT_FALSE(Active("fightingButton"));
  // Leaves while the step is still waiting for heroes. The sequence has to go back from step 1 to
  // 0 and also undo what step 1 did to the screen, or PLAY would stay hidden on the animal tab.
  Tap("animalTab");
  Frames(1);
  EXPECT_EQ(hero->stepIndex, 0);
  EXPECT_EQ(PointedAt(kHeroHand), "heroTab");
  EXPECT_TRUE(Active("fightingButton")) << "the way to the battle is open again";
}

}  // namespace

namespace {

TEST_F(MergeSceneTest, TheVideoOfferCoversTheTutorialHand) {
  game::MergeSceneUI* screen = LoadMerge();
  Tap("animalCard_Shark");  // an empty card: the offer of one more animal
  ASSERT_TRUE(Active("RewardConfirmPopup"));
  EXPECT_EQ(PointedAt(kMergeHand), "animalCard_Squid") << "the hand still shows where to tap once the offer is closed";
  // Siblings are drawn in index order, later ones on top, so a smaller index than the popup's puts
  // a hand beneath it. Indexes compare only among children of one parent, so the hand layers and
  // the popup have to stay siblings.
  const int offer = screen->RewardConfirmPopup->transform()->GetSiblingIndex();
  for (const char* layer : {kMergeHand, kPlayHand, kHeroHand})
    EXPECT_LT(engine::GameObject::Find(layer)->transform()->GetSiblingIndex(), offer) << layer << " is drawn under the offer";
}

}  // namespace
