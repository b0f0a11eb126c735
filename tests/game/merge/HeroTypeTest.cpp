// Hero records: sorting, identifiers, equality, power and the two ways of making a hero.
#include "support/EngineFixture.h"

#include "engine/Random.h"
#include "game/data/BattleConfig.h"
#include "game/data/DataManager.h"
#include "game/merge/HeroCreator.h"


using namespace game;
using A = AnimalType;

class HeroTypeTest : public testsupport::EngineTest {};

TEST_F(HeroTypeTest, AnimalsInAnyOrderGiveTheSameSortedTypesAndAnIdentifierWithRankZero) {
  HeroType h(A::Whale, A::Crab, A::Shark);
  EXPECT_EQ(h.types, (std::vector<A>{A::Crab, A::Shark, A::Whale}));
  // "CrabSharkWhale" + "0" (the rank when the identifier is made) + a number below 1000 without leading zeros.
  ASSERT_EQ(h.ID.rfind("CrabSharkWhale0", 0), 0u) << h.ID;
  // What follows the prefix is the number alone: "CrabSharkWhale07" would leave "7".
  std::string number = h.ID.substr(std::string("CrabSharkWhale0").size());
  ASSERT_FALSE(number.empty());
  // Zero itself is written as "0"; a longer number must not start with one.
  EXPECT_TRUE(number == "0" || number[0] != '0') << h.ID;
  EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << h.ID;
  EXPECT_LT(std::stoi(number), 1000);
  HeroType same(A::Shark, A::Whale, A::Crab);
  EXPECT_TRUE(h.Equals(same));
  // Rank is left out of Equals and taken into account only by EqualsWithRank.
  same.RankType = RankType::Epic;
  h.RankType = RankType::Common;
  EXPECT_TRUE(h.Equals(same));
  EXPECT_FALSE(h.EqualsWithRank(same));
  h.Damage = 12;
  h.Hp = 140;
  EXPECT_EQ(h.ToString(), "Crab+Shark+Whale:  damage: 12  hp: 140 Common");
}

TEST_F(HeroTypeTest, ANewIdentifierNeverCollidesWithAnOwnedHero) {
  // Every number but one is taken for this triple: the constructor must find the free one.
  HeroType::IdInUse = [](std::string_view id) { return id != "CrabCrabCrab0777"; };
  HeroType h(A::Crab, A::Crab, A::Crab);
  EXPECT_EQ(h.ID, "CrabCrabCrab0777");
  // The hook is static; left in place it would make constructing a hero of another triple search
  // for an identifier that is never free.
  HeroType::IdInUse = nullptr;
}

TEST_F(HeroTypeTest, RandomAnimalFavoursATypeThatOccursTwice) {
  HeroType h(A::Crab, A::Squid, A::Crab);
  int crabs = 0;
  for (int i = 0; i < 3000; ++i) crabs += h.GetRandomAnimalType() == A::Crab;
  // Crab fills two of three slots, hence 2/3. Over 3000 draws the standard deviation is about
  // 0.009, so 0.04 leaves over four of them and chance failures are rare.
  EXPECT_NEAR(crabs / 3000.0, 2.0 / 3.0, 0.04);
}

TEST_F(HeroTypeTest, PowerUsesTheRangedOrMeleeDefenceRoundedHalfToEven) {
  DataManager* dm = DataManager::Instance();
  BattleConfig* bc = BattleConfig::Instance();
  // The config is shared by the whole process, so a copy is kept and put back at the end.
  NewBattleConfig saved = bc->newBattleConfig;
  const BodyPick* ranged = nullptr;
  const BodyPick* melee = nullptr;
  // Leaves each pointer on the last pick of its kind; which pick it is does not matter, only that
  // both kinds exist.
  for (auto& p : dm->bodyPicks) (p.IsRange ? ranged : melee) = &p;
  ASSERT_TRUE(ranged && melee);
  HeroType r(ranged->Type1, ranged->Type2, ranged->Type3), m(melee->Type1, melee->Type2, melee->Type3);
  r.Damage = m.Damage = 10;
  r.Hp = m.Hp = 100;
  // Power is damage plus hp plus the rounded product of factory and the matching defence: 10 + 100
  // + 0.5 x 50 = 135 for melee, and 10 + 100 + 0.5 x 20 = 120 for ranged. The second row tells
  // half-to-even from half-up, which would give 113 instead of 112.
  struct Case {
    float factory, meleeDef, rangeDef;
    int meleePower, rangedPower;
  } cases[] = {
      {0.5f, 50, 20, 135, 120},
      {0.5f, 5, 7, 112, 114},  // 2.5 rounds to 2, 3.5 to 4
      {1.0f, 0, 0, 110, 110},
  };
  for (auto& c : cases) {
    bc->newBattleConfig = {c.factory, c.meleeDef, c.rangeDef, 0.1f};
    EXPECT_EQ(m.Power(), c.meleePower);
    EXPECT_EQ(r.Power(), c.rangedPower);
  }
  bc->newBattleConfig = saved;
}

TEST_F(HeroTypeTest, MergingAnimalsMakesACommonHeroWithStatsFromItsRange) {
  const HeroRankData& common = DataManager::Instance()->GetHeroRankData(RankType::Common);
  // The stats are random, so the range is sampled repeatedly. The lower bound can occur, the upper
  // one cannot.
  for (int i = 0; i < 50; ++i) {
    HeroType h = HeroCreator::CreateHeroData(A::Squid, A::Crab, A::Squid);
    EXPECT_EQ(h.RankType, RankType::Common);
    EXPECT_GE(h.Damage, common.AtkMin);
    EXPECT_LT(h.Damage, common.AtkMax);
    EXPECT_GE(h.Hp, common.HpMin);
    EXPECT_LT(h.Hp, common.HpMax);
    EXPECT_EQ(h.ID.rfind("CrabSquidSquid0", 0), 0u);
  }
}

TEST_F(HeroTypeTest, MergingHeroesRaisesTheFirstHerosRankAndStopsAtLegendary) {
  HeroType a = HeroCreator::CreateHeroData(A::Crab, A::Shark, A::Whale);
  HeroType b = HeroCreator::CreateHeroData(A::Squid, A::Squid, A::Squid);
  HeroType c = HeroCreator::CreateHeroData(A::LightingFish, A::Whale, A::Whale);
  HeroType up = HeroCreator::CreateHeroData(a, b, c);
  EXPECT_EQ(up.RankType, RankType::UnCommon);
  for (A t : up.types) {
    bool fromInputs = false;
    // The result's animals are drawn at random, so the test only requires that each occurs in at
    // least one of the three inputs.
    for (const HeroType* in : {&a, &b, &c}) fromInputs |= std::find(in->types.begin(), in->types.end(), t) != in->types.end();
    EXPECT_TRUE(fromInputs) << ToString(t);
  }
  // Ranks are set by hand to reach the top of the scale, where another merge has no higher rank to
  // give.
  for (HeroType* h : {&a, &b, &c}) h->RankType = RankType::Legendary;
  HeroType top = HeroCreator::CreateHeroData(a, b, c);
  EXPECT_EQ(top.RankType, RankType::Legendary);
  const HeroRankData& legend = DataManager::Instance()->GetHeroRankData(RankType::Legendary);
  EXPECT_GE(top.Damage, legend.AtkMin);
  // Read from the input, not from the result: the merge writes the level to the first hero passed
  // in.
  EXPECT_EQ(a.lengedaryLevel, 1);
}

TEST_F(HeroTypeTest, EqualBoundsGiveExactlyTheBound) {
  DataManager* dm = DataManager::Instance();
  HeroRankData saved = dm->rankHeroDic.at(RankType::Common);
  // Equal bounds leave a range with an exclusive maximum empty, so this case must return the bound
  // itself.
  dm->rankHeroDic.at(RankType::Common).AtkMin = dm->rankHeroDic.at(RankType::Common).AtkMax = 42;
  EXPECT_EQ(HeroCreator::GetDamageFormType(RankType::Common), 42);
  dm->rankHeroDic.at(RankType::Common) = saved;
}

TEST_F(HeroTypeTest, BodyPickLookupFindsEveryTripleAndNamesAMissingOne) {
  DataManager* dm = DataManager::Instance();
  HeroType h(A::Crab, A::Squid, A::Whale);
  EXPECT_EQ(dm->GetBodyPick(h).ID, "3cavoi_muc_cua");
  BodyPick noModel;
  noModel.Type1 = A::Crab;
  noModel.Type2 = noModel.Type3 = A::Squid;
  // A pick that was given no model ID answers with its three animal names joined in order.
  EXPECT_EQ(noModel.HeroID(), "CrabSquidSquid");
  std::vector<BodyPick> saved = dm->bodyPicks;
  // Emptying the shared list forces the look-up to fail for a triple that was just found; the copy
  // is restored below.
  dm->bodyPicks.clear();
  try {
    dm->GetBodyPick(h);
    ADD_FAILURE() << "expected an error";
  } catch (const std::exception& e) {
    // Only the start of the message is fixed; it must name the animals in sorted order, joined by
    // plus signs.
    EXPECT_EQ(std::string(e.what()).rfind("Not Found body pick for: Crab+Squid+Whale", 0), 0u) << e.what();
  }
  dm->bodyPicks = saved;
}
