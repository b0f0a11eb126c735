// Smaller pieces of the merge screen: swiping the new hero, the ribbon's queue, the grey copies, the
// reward offer's answers, the card rules and the authoring tools.
#include "MergeSceneFixture.h"

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/DataManager.h"
#include "game/merge/BodyPickTools.h"
#include "game/merge/CaptureTools.h"
#include "game/merge/HeroBase.h"
#include "game/merge/HeroCreator.h"
#include "game/merge/MergeStoreComponent.h"
#include "game/merge/SkeletonGraphic.h"
#include "game/merge/SwipeRotate.h"
#include "game/merge/UIHeroItem.h"
#include "game/merge/WhiteBlackComponent.h"
#include "game/rewards/RewardConfirmPopup.h"
#include "support/AdsSupport.h"

#include <array>
#include <cmath>

using game::AnimalType;

namespace {
// Tests small parts that need little or none of the home screen, mostly on objects built by hand,
// with the scene loaded where a popup or a hero card is needed. The swipe, ribbon and grey copy
// tests run frames and check the state in between. The body table tests fill a table of their own,
// so the game's shared data is not touched. The capture test checks the log, since a headless
// engine has no picture to save.
float Yaw(engine::Transform* t) {
  engine::Vec3 f = t->forward();
  // With x before z the angle is 0 along +z and 90 along +x. It wraps at 180, so a difference of
  // two yaws holds only for small turns like those compared here.
  return std::atan2(f.x, f.z) * engine::math::Rad2Deg;
}
}  // namespace

TEST_F(MergeSceneTest, AFlickTurnsTheHeroAndGlidesOutThenRefreshRestoresIt) {
  engine::GameObject* g = engine::GameObject::Create("turntable");
  auto* swipe = g->AddComponent<game::SwipeRotate>();
  const float start = Yaw(g->transform());
  engine::Input::PushPointerDown({500, 500});
  // A frame runs after each pointer event so that the component sees press, move and lift
  // separately.
  Frames(1);
  engine::Input::PushPointerMove({550, 500});
  Frames(1);
  // A move of 50 pixels to the right turns the hero by -10 degrees, or -0.2 per pixel.
  EXPECT_NEAR(Yaw(g->transform()) - start, -10.0f, 1e-3f);
  engine::Input::PushPointerUp({550, 500});
  Frames(1);  // the lift: the glide starts at the last step
  EXPECT_NEAR(Yaw(g->transform()) - start, -20.0f, 1e-3f);
  // The glide repeats the last step of -10 and then keeps 95 percent of the speed: -10 becomes
  // -9.5, then -9.025.
  EXPECT_NEAR(swipe->currentRotationSpeed, -9.5f, 1e-4f);
  Frames(1);
  EXPECT_NEAR(swipe->currentRotationSpeed, -9.025f, 1e-4f);
  // At that decay the speed falls from 10 to below 0.01 after about 135 frames, so 400 leave ample
  // room.
  Frames(400);
  EXPECT_LE(std::fabs(swipe->currentRotationSpeed), 0.01f);
  swipe->Refresh();
  EXPECT_NEAR(Yaw(g->transform()), start, 1e-3f);
  EXPECT_FALSE(swipe->stopTouch);
}

TEST_F(MergeSceneTest, TheRibbonPlaysItsStartThenTheQueuedIdleLoop) {
  engine::GameObject* g = engine::GameObject::CreateUI("ribbon");
  auto* ribbon = g->AddComponent<game::SkeletonGraphic>();
  ribbon->animations = {{"start", 0.5f, game::RibbonMotion::PopIn}, {"idle", 2.0f, game::RibbonMotion::Breathe}};
  EXPECT_TRUE(ribbon->SetAnimation(0, "start", false));
  EXPECT_TRUE(ribbon->AddAnimation(0, "idle", true, 0));
  // An unknown name and a track out of range are both refused, and the animation in progress goes
  // on undisturbed.
  EXPECT_FALSE(ribbon->SetAnimation(0, "missing", false));
  EXPECT_FALSE(ribbon->SetAnimation(5, "idle", false));
  EXPECT_EQ(ribbon->CurrentAnimation(0), "start");
  // The start lasts 0.5 seconds, so 0.6 is just past the change to the queued animation.
  Seconds(0.6);
  EXPECT_EQ(ribbon->CurrentAnimation(0), "idle");
  // Five more seconds cover over two rounds of the 2 second loop.
  Seconds(5);
  EXPECT_EQ(ribbon->CurrentAnimation(0), "idle");  // loops, nothing more queued
}

TEST_F(MergeSceneTest, AnEmptyAnimalCardShowsGreyCopiesOfItsModel) {
  engine::GameObject* model = engine::Instantiate(*engine::Resources::LoadPrefab("MergeItems/Crab"));
  auto* wb = model->GetComponent<game::WhiteBlackComponent>();
  ASSERT_NE(wb, nullptr);
  // The copies are checked after one frame, which gives the component time to make them.
  Frames(1);
  ASSERT_TRUE(wb->Baked());
  ASSERT_FALSE(wb->colorSkins.empty());
  // The two lists are paired by index, so their lengths must match before the loop reads both.
  ASSERT_EQ(wb->whiteBlackSkins.size(), wb->colorSkins.size());
  for (size_t i = 0; i < wb->colorSkins.size(); ++i) {
    EXPECT_TRUE(wb->colorSkins[i]->gameObject()->activeSelf());
    EXPECT_FALSE(wb->whiteBlackSkins[i]->gameObject()->activeSelf());
    EXPECT_TRUE(wb->whiteBlackSkins[i]->material.grey);
    EXPECT_EQ(wb->whiteBlackSkins[i]->name(), wb->colorSkins[i]->name() + " - black white");
  }
  // Active swaps the coloured skins for the grey ones, and DeActive swaps them back.
  wb->Active();
  EXPECT_FALSE(wb->colorSkins[0]->gameObject()->activeSelf());
  EXPECT_TRUE(wb->whiteBlackSkins[0]->gameObject()->activeSelf());
  wb->DeActive();
  EXPECT_TRUE(wb->colorSkins[0]->gameObject()->activeSelf());
}

TEST_F(MergeSceneTest, TheRewardOfferAnswersOnceAndClosingSaysNo) {
  game::MergeSceneUI* screen = LoadMerge();
  game::RewardConfirmPopup* popup = screen->RewardConfirmPopup.Get();
  std::vector<bool> answers;
  popup->Show(AnimalType::Whale, [&](bool ok) { answers.push_back(ok); });
  // One model is visible at a time, the one for the animal on offer.
  for (auto& [type, model] : popup->animals) EXPECT_EQ(model->activeSelf(), type == AnimalType::Whale);
  // The handlers are called directly, so the second call arrives even though the popup has already
  // closed. It must add no second answer.
  popup->OnCloseButtonClick();
  popup->OnCloseButtonClick();
  EXPECT_EQ(answers, std::vector<bool>{false});
  ASSERT_TRUE(testsupport::UntilAdsReady());
  // A new Show takes a new callback, so the popup can answer again after being closed.
  popup->Show(AnimalType::Crab, [&](bool ok) { answers.push_back(ok); });
  popup->OnRewardButtonClick();
  popup->OnRewardButtonClick();  // a second payout grants nothing
  ASSERT_TRUE(testsupport::WatchAd());
  // The first false comes from closing, and the true arrives once the video has been watched.
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_FALSE(popup->gameObject()->activeSelf());
}

// The first use of a hero removes its new mark. Repeating the trip three times must not add its ID
// to the used list again.
TEST_F(MergeSceneTest, AHeroSentInAndOutRepeatedlyIsRecordedAsUsedOnce) {
  profile()->AddHero(game::HeroCreator::CreateHeroData(AnimalType::Crab, AnimalType::Crab, AnimalType::Crab));
  game::MergeSceneUI* screen = LoadMerge();
  Tap("heroTab");
  game::UIHeroItem* card = screen->uiHeroItems[0].Get();
  EXPECT_TRUE(card->IsNew());
  for (int i = 0; i < 3; ++i) {
    Tap("heroCard_" + card->Type->ID);
    EXPECT_EQ(card->number, 0);
    // The wait lets the model land, so that the tap on the slot sends it back.
    Seconds(0.6);
    Tap("Slot1");
    EXPECT_EQ(card->number, 1);
    Seconds(0.3);
    EXPECT_TRUE(card->gameObject()->activeSelf());
  }
  EXPECT_EQ(profile()->UserData().usedIdHeros, std::vector<std::string>{card->Type->ID});
  EXPECT_FALSE(card->IsNew());
}

TEST_F(MergeSceneTest, HeroCardScaleDependsOnTheModelName) {
  // The names carry a "(Clone)" ending, and the lookup must still pick the right scale. One model
  // has its own value while the other two share one.
  struct Case {
    const char* name;
    float scale;
  } cases[] = {{"3cavoi_muc_cua(Clone)", 0.05653378f}, {"BaseHero(Clone)", 0.08255637f}, {"3camap(Clone)", 0.08255637f}};
  for (const Case& c : cases) {
    engine::GameObject* g = engine::GameObject::Create(c.name);
    EXPECT_FLOAT_EQ(game::UIHeroItem::GetHeroScale(g->transform()), c.scale) << c.name;
  }
}

TEST_F(MergeSceneTest, TheBodyPickTableIsRebuiltAsThe35SortedTriples) {
  game::DataManager table;
  // Three rows are put in beforehand to show that the table is replaced; appending would give 38
  // rows.
  table.bodyPicks.resize(3);
  game::BodyPickTools::AddManualHero(table);
  // Sorted triples with repeats allowed from five kinds number 35: 5 with three alike, 20 with a
  // pair and 10 with three different.
  ASSERT_EQ(table.bodyPicks.size(), 35u);
  for (size_t i = 1; i < table.bodyPicks.size(); ++i) {
    // Arrays compare element by element, so a strictly smaller key than the next row's proves both
    // the sorting and the lack of duplicates.
    auto key = [](const game::BodyPick& p) { return std::array<int, 3>{int(p.Type1), int(p.Type2), int(p.Type3)}; };
    EXPECT_LT(key(table.bodyPicks[i - 1]), key(table.bodyPicks[i]));
    EXPECT_LE(int(table.bodyPicks[i].Type1), int(table.bodyPicks[i].Type2));
    EXPECT_LE(int(table.bodyPicks[i].Type2), int(table.bodyPicks[i].Type3));
    EXPECT_TRUE(table.bodyPicks[i].ID.empty());
  }
  // Types rise within a row, so a last type of Crab means the first row is Crab three times. In
  // the same way the last row is Whale three times.
  EXPECT_EQ(table.bodyPicks.front().Type3, AnimalType::Crab);
  EXPECT_EQ(table.bodyPicks.back().Type1, AnimalType::Whale);
}

TEST_F(MergeSceneTest, DedicatedModelsNameOnlyPicksWithTheSameAuthoredOrder) {
  game::DataManager table;
  game::BodyPickTools::AddManualHero(table);
  // Builds a named object that carries a triple exactly in the order given, sorted or not.
  auto store = [](const char* name, AnimalType a, AnimalType b, AnimalType c) {
    auto* s = engine::GameObject::Create(name)->AddComponent<game::MergeStoreComponent>();
    s->Type1 = a;
    s->Type2 = b;
    s->Type3 = c;
    return s;
  };
  auto* sorted = store("3camap", AnimalType::Shark, AnimalType::Shark, AnimalType::Shark);
  auto* copy = store("3camap_copy", AnimalType::Shark, AnimalType::Shark, AnimalType::Shark);
  auto* unsorted = store("3cavoi_muc_cua", AnimalType::Whale, AnimalType::Squid, AnimalType::Crab);
  // The second store repeats the first one's triple and is reported as an error. The third is
  // unique, but its order, Whale, Squid, Crab, matches no sorted row. That makes two unique stores
  // and one named pick.
  int named = game::BodyPickTools::AutoCheckHeroId(table, {sorted, copy, unsorted});
  EXPECT_EQ(named, 1);
  EXPECT_TRUE(log.Contains("Uniquied Stores: 2"));
  EXPECT_TRUE(log.Contains("3camap_copy", engine::LogLevel::Error));
  const game::BodyPick* sharks = table.FindBodyPick(AnimalType::Shark, AnimalType::Shark, AnimalType::Shark);
  ASSERT_NE(sharks, nullptr);
  EXPECT_EQ(sharks->ID, "3camap");
}

TEST_F(MergeSceneTest, EveryPartCombinationOfATripleIsLaidOutInARow) {
  game::BodyPick pick;
  pick.Type1 = AnimalType::Crab;
  pick.Type2 = AnimalType::Crab;
  pick.Type3 = AnimalType::Whale;
  std::vector<engine::GameObject*> made = game::BodyPickTools::showAllBase(pick);
  // Two different animals for each of three parts give 2 x 2 x 2 = 8 models.
  ASSERT_EQ(made.size(), 8u);
  auto* lastBase = made.back()->GetComponentInChildren<game::HeroBase>(true);
  ASSERT_NE(lastBase, nullptr);
  // The base may sit under a holder or be the top object itself, and the position is read from
  // whichever is outermost of the two.
  engine::Transform* holder = lastBase->transform()->parent() ? lastBase->transform()->parent() : lastBase->transform();
  // Eight models two units apart, starting at 0, put the last at 7 x 2 = 14.
  EXPECT_FLOAT_EQ(holder->position().x, 14.0f);
}

TEST_F(MergeSceneTest, CaptureToolsSayTheyCannotSaveWithoutARenderer) {
  EXPECT_FALSE(game::SaveCapture("/tmp/none.png"));
  EXPECT_TRUE(log.Contains("headless", engine::LogLevel::Error));
  engine::GameObject* rig = engine::GameObject::Create("switchCharacter");
  auto* tool = rig->AddComponent<game::SwitchCharacter>();
  for (const char* holderName : {"bodies", "hands", "legs"}) {
    engine::GameObject* holder = engine::GameObject::Create(holderName, rig->transform());
    // Two variants under each of three holders make eight combinations for the tool to go through.
    for (const char* variant : {"A", "B"}) engine::GameObject::Create(std::string(holderName) + variant, holder->transform());
    if (holderName[0] == 'b') tool->bodyHolder = holder->transform();
    if (holderName[0] == 'h') tool->handHolder = holder->transform();
    if (holderName[0] == 'l') tool->legHolder = holder->transform();
  }
  tool->Path = "/tmp";
  tool->Capture();
  // Capturing takes several frames, so the log is read after ten of them.
  Frames(10);
  // The first and the last combination are both logged, with their part names joined by dots.
  EXPECT_TRUE(log.Contains("bodiesA.handsA.legsA"));
  EXPECT_TRUE(log.Contains("bodiesB.handsB.legsB"));
  // One message comes from the direct call above and eight from the combinations.
  EXPECT_EQ(log.Count("there is no renderer"), 1 + 8);
}
