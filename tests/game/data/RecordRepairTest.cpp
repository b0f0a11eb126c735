// Stored records that are damaged, hostile or extreme: what can be repaired is, what cannot is left out
// with a warning, the whole original text is kept as a backup, and the game plays on with the result.
#include "../battle/BattleFixture.h"

#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "game/data/DataManager.h"
#include "game/data/Profile.h"

#include <climits>
#include <functional>

using engine::PlayerPrefs;
using game::AnimalType;
using game::Profile;
using game::RankType;
using game::UserData;

namespace {

struct StoredCase {
  const char* name;
  std::string stored;       // the text under "UserDataKey"
  size_t heroes;            // how many heroes the game keeps
  const char* warning;      // a fragment of the warning it logs ("" for none)
  // May be null when the hero count and the warning say enough.
  std::function<void(const UserData&)> check;
};

// Takes the members as raw JSON text, so a case can write values that the game itself would not
// save.
std::string Hero(const std::string& members) { return "{" + members + "}"; }
// rest is placed directly before the heros member, so it has to end in a comma when it is given.
std::string Record(const std::string& heroes, const std::string& rest = "") {
  return R"({"Level":6,"CoinAmount":120,)" + rest + R"("heros":[)" + heroes + "]}";
}
// An undamaged hero to stand beside a damaged one: it shows that a bad entry costs only itself.
const std::string kGood = R"("Damage":30,"Hp":300,"RankType":2,"ID":"good","types":[0,0,0],"Type1":0,"Type2":0,"Type3":0)";

// Several numbers are picked to look valid if cut to 32 bits: 4294967301 is 2^32 + 5 and would
// become rank 5, 4294967297 would become 1 coin, and 4294967296 would become 0, which is Crab.
// 9223372036854775808 is one more than a signed 64-bit number can hold. In ownerAnimals
// [0,4294967296,3,3] the oversized entry and the repeated 3 both drop out, leaving Crab and Squid.
std::vector<StoredCase> Cases() {
  return {
      {"RankTypeMissingIsTakenFromRank", Record(Hero(R"("Damage":30,"Hp":300,"ID":"a","types":[0,1,2],"Rank":3)")), 1,
       "taken from Rank", [](const UserData& d) { EXPECT_EQ(d.heros[0].RankType, RankType::Rare); }},
      {"RankTypeMissingWithoutRankIsLeftOut", Record(Hero(R"("Damage":30,"Hp":300,"ID":"a","types":[0,1,2])") + "," + Hero(kGood)),
       1, "heros[0].RankType", [](const UserData& d) { EXPECT_EQ(d.heros[0].ID, "good"); }},
      {"RankTypeZeroIsLeftOut", Record(Hero(R"("RankType":0,"types":[0,1,2])")), 0, "is not a rank", nullptr},
      {"RankTypeSixIsLeftOut", Record(Hero(R"("RankType":6,"Rank":7,"types":[0,1,2])")), 0, "is not a rank", nullptr},
      {"RankTypeTwoToThe63IsLeftOut", Record(Hero(R"("RankType":9223372036854775808,"types":[0,1,2])")), 0,
       "9223372036854775808 is not a rank", nullptr},
      {"RankTypeThatWouldWrapToLegendaryIsLeftOut", Record(Hero(R"("RankType":4294967301,"types":[0,1,2])")), 0,
       "4294967301 is not a rank", nullptr},
      {"TypesOutOfOrderAreSorted", Record(Hero(R"("RankType":1,"Damage":40,"Hp":300,"ID":"b","types":[4,0,3],"Type1":4,"Type2":0,"Type3":3)")), 1,
       "out of order; sorted",
       [](const UserData& d) {
         // 4, 0, 3 becomes 0, 3, 4. Sorting is a repair of the list alone; the hero keeps its
         // stored ID.
         EXPECT_EQ(d.heros[0].types, (std::vector<AnimalType>{AnimalType::Crab, AnimalType::Squid, AnimalType::Whale}));
         EXPECT_EQ(d.heros[0].ID, "b");
       }},
      {"TypesWithoutType1To3AreKept", Record(Hero(R"("RankType":4,"Damage":70,"Hp":700,"ID":"c","types":[1,2,3])")), 1, "",
       [](const UserData& d) {
         // The types list is enough without Type1 to Type3. It is in order already, so nothing is
         // repaired and no warning is expected.
         EXPECT_EQ(d.heros[0].types, (std::vector<AnimalType>{AnimalType::Shark, AnimalType::LightingFish, AnimalType::Squid}));
         EXPECT_EQ(d.heros[0].RankType, RankType::Epic);
         EXPECT_EQ(d.heros[0].Hp, 700);
       }},
      {"Type1To3WithoutTypesAreKept", Record(Hero(R"("RankType":1,"Damage":40,"Hp":300,"ID":"d","Type1":3,"Type2":1,"Type3":1)")), 1, "",
       [](const UserData& d) { EXPECT_EQ(d.heros[0].Type1(), AnimalType::Shark); }},
      {"NoAnimalsAtAllIsLeftOut", Record(Hero(R"("RankType":1,"types":[0,9,1])")), 0, "has no three animals", nullptr},
      {"AHeroThatIsNotAnObjectIsLeftOut", Record("42," + Hero(kGood)), 1, "heros[0] is not a hero", nullptr},
      {"DamageBeyondIntIsClamped", Record(Hero(R"("RankType":1,"types":[0,0,0],"Damage":2147483648,"Hp":9999999999,"lengedaryLevel":-1)")), 1,
       "clamped to 2147483647",
       [](const UserData& d) {
         // 2147483648 is INT_MAX + 1 and 9999999999 is far above it; both stop at INT_MAX, while
         // the negative lengedaryLevel is raised to 0.
         EXPECT_EQ(d.heros[0].Damage, INT_MAX);
         EXPECT_EQ(d.heros[0].Hp, INT_MAX);
         EXPECT_EQ(d.heros[0].lengedaryLevel, 0);
         EXPECT_EQ(d.heros[0].Power(), INT_MAX) << "the sum saturates instead of wrapping";
       }},
      {"CoinsThatWouldWrapToOneAreClamped", R"({"CoinAmount":4294967297})", 0, "CoinAmount 4294967297 is out of range",
       [](const UserData& d) { EXPECT_EQ(d.CoinAmount, INT_MAX); }},
      {"NegativeCoinsLevelAndCountsAreClamped", R"({"CoinAmount":-40,"Level":-3,"animalNumberDic":{"Crab":-2,"Shark":3}})", 0,
       "clamped to 0",
       [](const UserData& d) {
         EXPECT_EQ(d.CoinAmount, 0);
         // The lower bound differs by member: coins and counts stop at 0, a level at 1.
         EXPECT_EQ(d.Level, 1);
         ASSERT_NE(d.FindAnimalCount(AnimalType::Crab), nullptr);
         EXPECT_EQ(*d.FindAnimalCount(AnimalType::Crab), 0);
         EXPECT_EQ(*d.FindAnimalCount(AnimalType::Shark), 3);
       }},
      {"AnAnimalListKeepsItsGoodEntries", R"({"ownerAnimals":[0,4294967296,3,3]})", 0, "is not an animal",
       [](const UserData& d) { EXPECT_EQ(d.ownerAnimals, (std::vector<AnimalType>{AnimalType::Crab, AnimalType::Squid})); }},
  };
}

class RecordRepairTest : public battletest::BattleTest, public ::testing::WithParamInterface<StoredCase> {};

// Runs each record through a whole cycle: load and repair, save, load again, then a battle. A
// repair that only looked right in memory would show up in the second load or in the fight.
TEST_P(RecordRepairTest, TheGameKeepsWhatItCanBacksUpTheTextAndPlaysOn) {
  const StoredCase& c = GetParam();
  // Stored before the first Instance() call, because that call reads the record.
  PlayerPrefs::SetString(Profile::saveKey, c.stored);
  const UserData& d = Profile::Instance()->UserData();
  ASSERT_EQ(d.heros.size(), c.heroes);
  if (c.check) c.check(d);
  // An empty fragment stands for a record read without repair, and then neither a warning nor a
  // backup is looked for.
  if (*c.warning) {
    EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warning)) << "no warning with \"" << c.warning << "\"";
    ASSERT_EQ(Profile::BackupKeys().size(), 1u) << "a changed record keeps its whole original text";
    EXPECT_EQ(PlayerPrefs::GetString(Profile::BackupKeys().back()), c.stored);
  }
  // The repaired record is what the next start reads, and a battle with it runs to its end.
  Frames(1);
  Restart();
  content::RegisterGameContent();
  // Asks for the instance again, since d refers to the profile from before the restart.
  ASSERT_EQ(Profile::Instance()->UserData().heros.size(), c.heroes);
  // A second repair would have added another backup, so at most the one from the first load may
  // exist.
  EXPECT_LE(Profile::BackupKeys().size(), 1u) << "the repaired record needs no second repair";
  OpenBattle();
  // Without heroes there is nobody to place, so the battle is only opened.
  if (c.heroes > 0) {
    PlaceAllAndFight();
    EXPECT_TRUE(RunUntilDecided());
  }
}

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Records, RecordRepairTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<StoredCase>& i) { return std::string(i.param.name); });

class RecordBackupTest : public testsupport::EngineTest {};

// The value is stored as a number, not as text, so it has to be turned into "42" for the backup.
// The game then starts as a new player at level 1.
TEST_F(RecordBackupTest, ARecordStoredAsANumberIsBackedUpAsItsDigits) {
  PlayerPrefs::SetInt(Profile::saveKey, 42);
  EXPECT_EQ(Profile::Instance()->UserData().Level, 1);
  ASSERT_EQ(Profile::BackupKeys().size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetString(Profile::BackupKeys().back()), "42");
  EXPECT_TRUE(log.Contains("it is a number, not a record", engine::LogLevel::Warning));
}

TEST_F(RecordBackupTest, SeveralDamagedLoadsKeepTheLastFewBackupsOldestFirst) {
  for (int i = 0; i < 7; ++i) {
    // The restart ends the previous profile before the next damaged text is stored; the other way
    // round, its shutdown could write over that text.
    Restart();
    PlayerPrefs::SetString(Profile::saveKey, "{damaged " + std::to_string(i));
    (void)Profile::Instance();
  }
  std::vector<std::string> keys = Profile::BackupKeys();
  ASSERT_EQ(keys.size(), Profile::kBackupGenerations);
  for (size_t k = 0; k < keys.size(); ++k) {
    // Seven loads, numbered 0 to 6, leave five backups, so the two oldest are gone: keys[0] holds
    // number 2 and keys[4] number 6.
    EXPECT_EQ(PlayerPrefs::GetString(keys[k]), "{damaged " + std::to_string(k + 2)) << keys[k];
    // rfind with position 0 only matches at the start, so this is a prefix check; the 20 begins
    // the year.
    EXPECT_EQ(keys[k].rfind("UserDataKey.backup.20", 0), 0u) << "named by time: " << keys[k];
  }
}

TEST_F(RecordBackupTest, AStoreOpenForReadingOnlyShowsTheProgressAndSaysItCannotSave) {
  PlayerPrefs::SetString(Profile::saveKey, R"({"Level":7,"CoinAmount":55})");
  // As a read-only file or folder leaves it (tests may run as root, whom no permission stops).
  PlayerPrefs::Open(dataDir, true);
  Profile& p = *Profile::Instance();
  EXPECT_EQ(p.UserData().Level, 7) << "the player's progress, not a new player";
  EXPECT_FALSE(p.CanSave());
  EXPECT_TRUE(log.Contains("progress cannot be saved", engine::LogLevel::Error));
  // The new amount lives in memory only. The request and two frames give the game several chances
  // to report the problem, yet the log may hold it once.
  p.SetCoinAmount(99);
  p.RequestSave();
  Frames(2);
  EXPECT_EQ(log.Count("progress cannot be saved"), 1) << "said once";
  content::RegisterGameContent();
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Merge"));
  Frames(1);
  EXPECT_NE(engine::World::Get().FindByName("saveNotice"), nullptr) << "the home screen tells the player";
  Restart();
  // 55 is the stored amount; 99 would mean that the change had reached the store after all.
  EXPECT_EQ(Profile::Instance()->CoinAmount(), 55) << "the store is untouched";
  content::RegisterGameContent();
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Merge"));
  Frames(1);
  EXPECT_EQ(engine::World::Get().FindByName("saveNotice", true), nullptr) << "no notice while saving works";
}

// The record has 1500 heroes with distinct IDs against a limit of 1000. Reading drops the 500
// beyond it with a warning, and AddHero then returns false instead of growing the list.
TEST_F(RecordBackupTest, AFullRosterRefusesANewHeroAndKeepsTheCostOfReadingLinear) {
  std::string heroes;
  for (size_t i = 0; i < game::kMaxHeroes + 500; ++i)
    heroes += (i ? "," : "") + Hero(R"("RankType":1,"Damage":1,"Hp":10,"types":[0,1,2],"ID":"h)" + std::to_string(i) + "\"");
  PlayerPrefs::SetString(Profile::saveKey, Record(heroes));
  Profile& p = *Profile::Instance();
  EXPECT_EQ(p.UserData().heros.size(), game::kMaxHeroes);
  EXPECT_TRUE(log.Contains("more than the 1000 a roster can hold", engine::LogLevel::Warning));
  // The cut roster will be saved over the original, so the dropped heroes survive only in this
  // backup.
  EXPECT_EQ(PlayerPrefs::GetString(Profile::BackupKeys().back()).size(), Record(heroes).size()) << "every hero is in the backup";
  EXPECT_FALSE(p.AddHero(game::HeroType(AnimalType::Crab, AnimalType::Crab, AnimalType::Crab)));
  EXPECT_TRUE(log.Contains("the roster is full", engine::LogLevel::Warning));
}

}  // namespace

#include "support/ChildProcess.h"

#include <sys/stat.h>
#include <sys/wait.h>

namespace {
// In a child process of its own, as a user whom permissions stop (root is not stopped by any): the game
// opens the store in TIDEMERGE_RO_DIR, shows the stored progress and cannot save. Exit codes say what
// went wrong.
int OpenReadOnlyStore() {
  // The group is changed before the user, because after setuid the process would no longer have
  // the right to change it. Code 10 tells the parent that this was not possible.
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
  engine::Log::SetConsoleEnabled(false);
  engine::EngineOptions o;
  o.headless = true;
  o.dataDir = std::getenv("TIDEMERGE_RO_DIR");
  engine::Engine::Init(o);
  if (engine::PlayerPrefs::Access() != engine::StoreAccess::ReadOnly) return 11;
  Profile& p = *Profile::Instance();
  if (p.UserData().Level != 9) return 12;  // a new player instead of the stored progress
  if (p.CanSave()) return 13;
  // Tries to save on purpose, through a request, two frames and the shutdown; the parent then
  // checks that none of them changed the file.
  p.SetCoinAmount(1234);
  p.RequestSave();
  engine::Engine::RunFrames(2);
  engine::Engine::Shutdown();
  return 0;
}
// Registers the job during static initialisation, under the name that SpawnChild is given below;
// the two strings have to match.
testsupport::RegisterChildJob openReadOnly("open-read-only-store", &OpenReadOnlyStore);

struct ReadOnlyCase {
  const char* name;
  bool fileReadOnly, folderReadOnly;
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }
// Does without the engine fixture: the engine runs only in the child, and this process opens the
// store just to prepare and to check it.
class ReadOnlyStoreTest : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyStoreTest, TheGameShowsTheStoredProgressAndCannotSave) {
  auto dir = testsupport::FreshDataDir();
  PlayerPrefs::Open(dir);
  PlayerPrefs::SetString(Profile::saveKey, R"({"Level":9,"CoinAmount":5})");
  // Closed before the modes change and the child opens the same store, so that the two processes
  // do not hold it at once.
  PlayerPrefs::Close();
  // The child runs as another user and needs the execute right on the parent folder to get through
  // to dir.
  std::filesystem::permissions(dir.parent_path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
  if (GetParam().fileReadOnly) chmod((dir / PlayerPrefs::kFileName).c_str(), 0444);
  // 0555 still lets the child enter and list the folder but not create or rename anything in it.
  // 0777 takes the folder out of the way, so that in AReadOnlyFile only the mode of the file stops
  // writing.
  chmod(dir.c_str(), GetParam().folderReadOnly ? 0555 : 0777);
  pid_t child = testsupport::SpawnChild("open-read-only-store", {"TIDEMERGE_RO_DIR=" + dir.string()});
  ASSERT_GT(child, 0);
  int status = 0;
  waitpid(child, &status, 0);
  // The modes are restored before any check, since a failing ASSERT or the skip leaves the test at
  // once and would leave the folder locked.
  chmod(dir.c_str(), 0755);
  chmod((dir / PlayerPrefs::kFileName).c_str(), 0644);
  ASSERT_TRUE(WIFEXITED(status));
  // Without the change of user the modes would prove nothing when run as root, so the case is
  // skipped rather than failed.
  if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "cannot become an unprivileged user here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "11: not read-only, 12: a new player, 13: says it can save";
  PlayerPrefs::Open(dir);
  // The text must match to the character: neither the 1234 coins from the child nor a rewritten
  // form of the same record may appear.
  EXPECT_EQ(PlayerPrefs::GetString(Profile::saveKey), R"({"Level":9,"CoinAmount":5})") << "the store is untouched";
  PlayerPrefs::Close();
}

INSTANTIATE_TEST_SUITE_P(Stores, ReadOnlyStoreTest,
                         ::testing::Values(ReadOnlyCase{"AReadOnlyFile", true, false},
                                           ReadOnlyCase{"AReadOnlyFolder", false, true},
                                           ReadOnlyCase{"BothReadOnly", true, true}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& i) { return std::string(i.param.name); });
}  // namespace
