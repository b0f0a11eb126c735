// The player's record: its exact saved form, tolerant reading, the operations and when it is written.
#include "support/EngineFixture.h"

#include "engine/PlayerPrefs.h"
#include "game/data/Profile.h"
#include "game/data/DataManager.h"
#include "game/merge/HeroCreator.h"

#include <sys/wait.h>

using namespace game;
using engine::PlayerPrefs;

namespace {
// The order of the members is part of the comparison. Animals are names in animalNumberDic but
// numbers in lists: ownerAnimals [0,3,4] is Crab, Squid and Whale.
const char* kNewPlayer =
    R"({"PlayNumber":0,"Level":1,"CoinAmount":0,"SoundOn":true,"MusicOn":true,"VibrateOn":true,"RemovedAds":false,)"
    R"("Debug":false,"animalNumberDic":{"Crab":1,"Squid":2,"Whale":1},"ownerAnimals":[0,3,4],"heros":[],)"
    R"("usedIdHeros":[],"usedAnimals":[],"CurrentRank":-1,"Score":0,"IsTutorialMergeComplete":false,)"
    R"("IsTutorialMergeClickPlay":false,"IsTutorialMergeHeroComplete":false,"IsTutorialBattleFightComplete":false,)"
    R"("IsStoryComplete":false,"OpenCount":0})";
}  // namespace

class ProfileTest : public testsupport::EngineTest {
 protected:
  // Asks for the instance on each call, so that after Restart() a test does not go on with a
  // reference to the old profile.
  Profile& P() { return *Profile::Instance(); }
};

// Creating the profile only asks for a save; the frame that follows carries it out. The key is
// therefore still absent right after the first access.
TEST_F(ProfileTest, ANewPlayerIsWrittenOnTheFirstFrameInExactlyTheSavedForm) {
  EXPECT_FALSE(PlayerPrefs::HasKey(Profile::saveKey));
  Profile& p = P();
  EXPECT_EQ(p.UserData().Level, 1);
  EXPECT_EQ(p.GetAnimalNumber(AnimalType::Squid), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey(Profile::saveKey)) << "written on the next frame, not at once";
  Frames(1);
  EXPECT_EQ(PlayerPrefs::GetString(Profile::saveKey), kNewPlayer);
}

TEST_F(ProfileTest, ARecordWithHeroesMatchesItsHandWrittenForm) {
  Profile& p = P();
  // The animals are given out of order on purpose: the saved types are sorted to [0,1,4], and
  // Type1 to Type3 follow that order.
  HeroType hero(AnimalType::Whale, AnimalType::Crab, AnimalType::Shark);
  hero.ID = "CrabSharkWhale0417";
  hero.RankType = RankType::Rare;
  hero.Damage = 260;
  hero.Hp = 1300;
  p.AddHero(hero);
  p.UserData().usedIdHeros = {"CrabSharkWhale0417"};
  p.UserData().usedAnimals = {AnimalType::Whale};
  p.SetCoinAmount(350);
  p.AddAnimal(AnimalType::Shark, 2);
  Frames(1);
  // Crab+Shark+Whale has melee hands (Shark) in the authored picks: 50 x 0.5 = 25 defence share.
  const std::string expected =
      R"({"PlayNumber":0,"Level":1,"CoinAmount":350,"SoundOn":true,"MusicOn":true,"VibrateOn":true,"RemovedAds":false,)"
      R"("Debug":false,"animalNumberDic":{"Crab":1,"Squid":2,"Whale":1,"Shark":2},"ownerAnimals":[0,3,4],)"
      R"("heros":[{"Damage":260,"Hp":1300,"RankType":3,"ID":"CrabSharkWhale0417","lengedaryLevel":0,"types":[0,1,4],)"
      R"("Type1":0,"Type2":1,"Type3":4,"Power":1585,"Rank":3}],"usedIdHeros":["CrabSharkWhale0417"],"usedAnimals":[4],)"
      R"("CurrentRank":-1,"Score":0,"IsTutorialMergeComplete":false,"IsTutorialMergeClickPlay":false,)"
      R"("IsTutorialMergeHeroComplete":false,"IsTutorialBattleFightComplete":false,"IsStoryComplete":false,"OpenCount":0})";
  // Power is 260 damage + 1300 hp + 25 defence share = 1585. Shark is new to animalNumberDic and
  // so stands at its end.
  EXPECT_EQ(PlayerPrefs::GetString(Profile::saveKey), expected);

  Restart();
  const HeroType& back = P().UserData().heros.at(0);
  EXPECT_EQ(back.ID, "CrabSharkWhale0417");
  EXPECT_EQ(back.RankType, RankType::Rare);
  EXPECT_EQ(back.Power(), 1585);
  // Sorted by number or by name, Whale would be last; Shark is last because it was added last.
  EXPECT_EQ(P().UserData().animalNumberDic.back().first, AnimalType::Shark) << "insertion order survives";
}

struct LoadCase {
  const char* name;
  const char* stored;
  std::function<void(UserData&)> check;
};

// Members are looked up by name and fall back one by one: a missing or unusable member gets its
// default and the others are still read.
TEST_F(ProfileTest, ReadingToleratesMissingUnknownAndReorderedMembers) {
  const std::vector<LoadCase> cases = {
      {"missing OpenCount and CurrentRank", R"({"Level":7,"CoinAmount":12})",
       [](UserData& d) {
         EXPECT_EQ(d.Level, 7);
         EXPECT_EQ(d.OpenCount, 0);
         EXPECT_EQ(d.CurrentRank, -1);
         EXPECT_TRUE(d.SoundOn);
         EXPECT_TRUE(d.ownerAnimals.empty()) << "a stored record is not re-initialised";
       }},
      {"unknown members ignored", R"({"Gems":99,"Level":3,"nested":{"x":[1,2]}})", [](UserData& d) { EXPECT_EQ(d.Level, 3); }},
      {"order does not matter", R"({"OpenCount":4,"Level":2,"PlayNumber":9})",
       [](UserData& d) {
         EXPECT_EQ(d.OpenCount, 4);
         EXPECT_EQ(d.PlayNumber, 9);
       }},
      {"a member of the wrong kind keeps its default", R"({"Level":"high","CoinAmount":5})",
       [](UserData& d) {
         EXPECT_EQ(d.Level, 1);
         EXPECT_EQ(d.CoinAmount, 5);
       }},
      {"hero rebuilt then overwritten", R"({"heros":[{"Type1":4,"Type2":0,"Type3":3,"ID":"X1","Damage":9,"Hp":90,"RankType":2,"Power":1}]})",
       [](UserData& d) {
         ASSERT_EQ(d.heros.size(), 1u);
         EXPECT_EQ(d.heros[0].ID, "X1");
         // Type1 to Type3 hold 4, 0, 3, which the rebuilt hero sorts to 0, 3, 4. The stored ID and
         // rank then replace what the constructor set.
         EXPECT_EQ(d.heros[0].types, (std::vector<AnimalType>{AnimalType::Crab, AnimalType::Squid, AnimalType::Whale}));
         EXPECT_EQ(d.heros[0].RankType, RankType::UnCommon);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Restart comes before the text is stored, because shutting down can write the old profile
    // over it. The first P() afterwards reads the new text.
    Restart();
    PlayerPrefs::SetString(Profile::saveKey, c.stored);
    c.check(P().UserData());
  }
}

// The text breaks off inside a member name, so nothing of it is used, not even Level 12. The
// backup already exists when loading ends, before the frame that writes the new player over the
// original.
TEST_F(ProfileTest, ADamagedRecordIsKeptAsABackupBeforeANewOneReplacesIt) {
  PlayerPrefs::SetString(Profile::saveKey, "{\"Level\": 12, \"CoinAm");
  Profile& p = P();
  EXPECT_EQ(p.UserData().Level, 1);
  EXPECT_EQ(p.GetAnimalNumber(AnimalType::Crab), 1);
  ASSERT_EQ(Profile::BackupKeys().size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetString(Profile::BackupKeys().back()), "{\"Level\": 12, \"CoinAm");
  EXPECT_TRUE(log.Contains("could not be read", engine::LogLevel::Warning));
  Frames(1);
  EXPECT_EQ(PlayerPrefs::GetString(Profile::saveKey), kNewPlayer);
  EXPECT_EQ(PlayerPrefs::GetString(Profile::BackupKeys().back()), "{\"Level\": 12, \"CoinAm");
}

// Each of the three operations asks for a save, and a single frame settles the request. Whale goes
// from 1 to 2.
TEST_F(ProfileTest, SeveralSaveRequestsInOneFrameWriteOnceAndPlainChangesWaitForARequestOrTheEnd) {
  Profile& p = P();
  Frames(1);
  p.AddAnimal(AnimalType::Whale, 1);
  p.RemoveAnimal(AnimalType::Crab);
  p.UnlockAnimal(AnimalType::Shark);
  Frames(1);
  EXPECT_FALSE(p.SaveRequested());
  EXPECT_NE(PlayerPrefs::GetString(Profile::saveKey).find("\"Whale\":2"), std::string::npos);

  // Writing to a field directly asks for nothing, so three frames pass and the store still has the
  // old value.
  p.UserData().SoundOn = false;
  Frames(3);
  EXPECT_NE(PlayerPrefs::GetString(Profile::saveKey).find("\"SoundOn\":true"), std::string::npos);
  // Quitting writes what changed, so the switch is not lost.
  Restart();
  EXPECT_FALSE(P().UserData().SoundOn);
}

TEST_F(ProfileTest, GoingToTheBackgroundWritesPendingChanges) {
  Profile& p = P();
  Frames(1);
  p.UserData().IsStoryComplete = true;
  // No frame follows: the write has to happen inside the event itself, since a paused application
  // may not get another frame.
  engine::Engine::ApplicationPause().Raise(true);
  EXPECT_NE(PlayerPrefs::GetString(Profile::saveKey).find("\"IsStoryComplete\":true"), std::string::npos);
}

TEST_F(ProfileTest, OperationsOnAnimalsHeroesAndCoins) {
  Profile& p = P();
  int raised = 0;
  // The listener is registered under the address of raised and captures it by reference, so it
  // must be removed before this test returns.
  Profile::OnCoinChanged.Add(&raised, [&] { ++raised; });
  // The amount is already 0, so no change is announced.
  p.SetCoinAmount(0);
  EXPECT_EQ(raised, 0);
  p.SetCoinAmount(40);
  EXPECT_EQ(raised, 1);
  Profile::OnCoinChanged.Remove(&raised);

  p.UnlockAnimal(AnimalType::Crab);
  EXPECT_TRUE(log.Contains("Crab  already unlocked", engine::LogLevel::Warning));
  EXPECT_EQ(p.UserData().ownerAnimals.size(), 3u);

  // Crab starts at 1: the first removal brings it to 0 and the second leaves it there instead of
  // going below.
  p.RemoveAnimal(AnimalType::Crab);
  p.RemoveAnimal(AnimalType::Crab);
  EXPECT_EQ(p.GetAnimalNumber(AnimalType::Crab), 0);
  EXPECT_NE(p.UserData().FindAnimalCount(AnimalType::Crab), nullptr) << "the entry stays at 0";
  // This frame settles the earlier requests, so the SaveRequested() check below can only be
  // answered by the LightingFish removal.
  Frames(1);
  p.RemoveAnimal(AnimalType::LightingFish);
  EXPECT_EQ(p.UserData().FindAnimalCount(AnimalType::LightingFish), nullptr);
  EXPECT_TRUE(p.SaveRequested()) << "still asks for a save";
  // Crab 0 + Squid 2 + Whale 1.
  EXPECT_EQ(p.GetAnimalSum(), 3);

  // An animal is new while at least one is left and it is not listed in usedAnimals; both halves
  // are checked here.
  EXPECT_TRUE(p.isNewAnimal(AnimalType::Squid));
  p.UserData().usedAnimals.push_back(AnimalType::Squid);
  EXPECT_FALSE(p.isNewAnimal(AnimalType::Squid));
  EXPECT_FALSE(p.isNewAnimal(AnimalType::Crab)) << "none left";

  HeroType a(AnimalType::Crab, AnimalType::Crab, AnimalType::Crab);
  // The copy shares the ID, and Damage tells the two apart. RemoveHero goes by ID, so passing a
  // still removes b, the later entry.
  HeroType b = a;
  a.Damage = 1;
  b.Damage = 2;
  p.AddHero(a);
  p.AddHero(b);
  p.RemoveHero(a);
  ASSERT_EQ(p.UserData().heros.size(), 1u);
  EXPECT_EQ(p.UserData().heros[0].Damage, 1) << "equal identifiers: the later one goes";
  // Whether a hero is new depends on usedIdHeros, not on the roster: a is still in the roster for
  // both answers.
  EXPECT_TRUE(p.IsNewHero(a));
  p.UserData().usedIdHeros.push_back(a.ID);
  EXPECT_FALSE(p.IsNewHero(a));
}

TEST_F(ProfileTest, ARecordWrittenBeforeTheProcessDiesIsReadBackWhole) {
  std::string dir = dataDir.string();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child inherits the parent's running engine through fork, so it shuts that one down and
    // starts its own with the same options.
    engine::Engine::Shutdown();
    engine::EngineOptions o = Options();
    engine::Engine::Init(o);
    Profile& p = *Profile::Instance();
    p.SetCoinAmount(777);
    p.UserData().Level = 9;
    // Needed for Level, which was set directly and asks for no save by itself.
    p.RequestSave();
    engine::Engine::Step();
    // _exit skips exit handlers and static destructors, so only what the one Step() wrote can
    // survive.
    _exit(0);  // no shutdown, no flush
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  Restart();
  EXPECT_EQ(P().CoinAmount(), 777);
  EXPECT_EQ(P().UserData().Level, 9);
}

TEST_F(ProfileTest, ABrokenConfigurationDoesNotStopTheRecordFromBeingSaved) {
  Profile& p = P();
  HeroType hero(AnimalType::Crab, AnimalType::Crab, AnimalType::Crab);
  hero.ID = "CrabCrabCrab0123";
  p.AddHero(hero);
  std::vector<BodyPick> picks = DataManager::Instance()->bodyPicks;
  // The saved Power includes a share that comes from these picks, so saving the hero runs into an
  // error while they are gone. The hero must still be written, with the error naming it. The picks
  // are put back before the checks, as the instance is used beyond this frame.
  DataManager::Instance()->bodyPicks.clear();
  Frames(1);
  DataManager::Instance()->bodyPicks = picks;
  EXPECT_NE(PlayerPrefs::GetString(Profile::saveKey).find("\"ID\":\"CrabCrabCrab0123\""), std::string::npos);
  EXPECT_TRUE(log.Contains("saving hero CrabCrabCrab0123", engine::LogLevel::Error));
}
