// The skill assets of the folder "Skills" and their registry.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "game/foundation/ResourceSingleton.h"
#include "game/skills/Skill.h"
#include "game/skills/SkillManager.h"
#include "game/skills/UISkill.h"

namespace {
using game::SkillType;

// Loads the skill assets through a real SkillManager and checks which of them reach its SkillDic.
// Manager() adds the component to a new object and the dictionary is filled by the time it
// returns, so overrides that replace or hide an asset are set before that call or followed by
// Load(). The overrides are shared static state, which is why TearDown clears them before the
// engine fixture is taken down.
class SkillAssetsTest : public testsupport::EngineTest {
 protected:
  void TearDown() override {
    engine::Resources::ClearOverrides();
    EngineTest::TearDown();
  }
  static game::SkillManager* Manager() {
    return engine::GameObject::Create("SkillManager")->AddComponent<game::SkillManager>();
  }
};

TEST_F(SkillAssetsTest, TheFourShippedSkillsLoadWithTheirDefaults) {
  game::SkillManager* m = Manager();
  ASSERT_EQ(m->SkillDic.size(), 4u);
  for (auto& [type, skill] : m->SkillDic) {
    EXPECT_EQ(skill->Type, type);
    EXPECT_EQ(skill->Price, 100);
    EXPECT_EQ(skill->CoolDown, 20);
    EXPECT_FALSE(skill->Icon.empty());
    // The asset's name equals the text of its type, which a later test relies on to build paths
    // such as "Skills/Freeze".
    EXPECT_EQ(skill->name, game::ToString(type));
  }
}

TEST_F(SkillAssetsTest, ABadOrDuplicateAssetIsLeftOutAndTheRestLoad) {
  // Three ways to be refused: a price that is not a number, a second asset for a kind already
  // loaded, and text that does not parse. Of the four shipped skills only Freeze is lost, which
  // leaves 3.
  engine::Resources::OverrideText("Skills/Freeze", "{\"Type\": \"Freeze\", \"Price\": \"cheap\"}");
  engine::Resources::OverrideText("Skills/Zz", "{\"Type\": \"Health\", \"Price\": 5}");
  engine::Resources::OverrideText("Skills/Broken", "{not json");
  game::SkillManager* m = Manager();
  EXPECT_EQ(m->SkillDic.size(), 3u);
  EXPECT_EQ(m->SkillDic.count(SkillType::Freeze), 0u);
  EXPECT_EQ(m->SkillDic.at(SkillType::Health)->Price, 100) << "the first Health asset stays";
  EXPECT_TRUE(log.Contains("Skills/Freeze", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("a second Health skill", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Skills/Broken", engine::LogLevel::Error));
}

TEST_F(SkillAssetsTest, TwoRandomSkillsAreAlwaysDifferentAndNeedTwo) {
  game::SkillManager* m = Manager();
  // The pick is random, so it is repeated to give a pair of equal skills a fair chance to show up.
  for (int i = 0; i < 50; ++i) {
    std::vector<game::Skill*> two = m->GetTwoRandomSkill();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
  }
  for (SkillType t : {SkillType::Freeze, SkillType::Health, SkillType::Octopus})
    engine::Resources::OverrideText(std::string("Skills/") + game::ToString(t), std::nullopt);
  // Three of the four assets are now hidden. Load must also drop the entries of the first load, so
  // that only LavaRain remains and the pick returns one skill and logs an error.
  m->Load();
  EXPECT_EQ(m->GetTwoRandomSkill().size(), 1u);
  EXPECT_TRUE(log.Contains("fewer than two skills", engine::LogLevel::Error));
}

TEST_F(SkillAssetsTest, EveryKindHasItsLocalisedName) {
  EXPECT_EQ(game::UISkill::GetName(SkillType::LavaRain), "Lava Rain");
  EXPECT_EQ(game::UISkill::GetName(SkillType::Health), "Heal");
  // 9 matches no skill kind, and the name lookup must throw rather than return an empty text.
  EXPECT_THROW(game::UISkill::GetName(static_cast<SkillType>(9)), foundation::ResourceError);
}

}  // namespace
