// The shared unit clips fit the models: every track finds its joint, and the blows land once a pass.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/animation/AnimationPlayer.h"
#include "game/content/HeroModels.h"
#include "game/content/UnitClips.h"

// Checks the shared clip set first as data, then played on built hero models. The first test needs
// no engine: each clip must exist and validate, and only the three that repeat may loop. The
// second runs the walk clip for a few frames and reads the log for joints it could not find.
TEST(UnitClipsTest, ClipsAreValidAndAttacksCarryTheirHit) {
  const content::UnitClipSet& c = content::UnitClips();
  for (const engine::ClipPtr& clip : {c.idle, c.walk, c.attack, c.shoot, c.death, c.victory}) {
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->Validate()) << clip->name;
  }
  EXPECT_TRUE(c.idle->loop && c.walk->loop && c.victory->loop);
  EXPECT_FALSE(c.attack->loop || c.shoot->loop || c.death->loop);
  EXPECT_EQ(c.attack->events.size(), 1u);
  EXPECT_EQ(c.attack->events[0].name, "Hit");
  EXPECT_EQ(c.shoot->events[0].name, "Hit");
}

class UnitClipsOnModelsTest : public testsupport::EngineTest {};

TEST_F(UnitClipsOnModelsTest, EveryTrackFindsItsJointOnTheHeroModels) {
  for (const std::string& name : {std::string("BaseHero"), std::string("3camap")}) {
    engine::GameObject* root = engine::GameObject::Create(name);
    ASSERT_TRUE(content::BuildHeroModel(*root, name));
    auto* player = root->AddComponent<engine::AnimationPlayer>();
    player->Play(content::UnitClips().walk, 0);
    Frames(3);
    // An unmatched track shows up only as a logged warning, so frames must run before this check.
    // The path lookup below confirms the leg joint is really there.
    EXPECT_FALSE(log.Contains("no part", engine::LogLevel::Warning)) << name;
    EXPECT_NE(root->transform()->Find("model/LegR"), nullptr);
  }
}
