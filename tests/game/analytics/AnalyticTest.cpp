// Events queue in order until the analytics service is ready, then leave one a frame.
#include "engine/Engine.h"
#include "game/analytics/Analytic.h"
#include "game/data/Profile.h"
#include "support/EngineFixture.h"

namespace {

class AnalyticTest : public testsupport::EngineTest {};

TEST_F(AnalyticTest, EventsQueueUntilReadyThenLeaveOneAFrameInOrder) {
  game::Analytic* a = game::Analytic::Instance();
  a->StartLevel(12);
  a->CompleteLevel(12);
  a->Skill(game::SkillType::Freeze, game::SkillActiveBy::Gold);
  Frames(3);
  EXPECT_EQ(a->eventDatas.size(), 3u);
  EXPECT_TRUE(a->sent.empty());
  a->ready = true;
  Frames(1);
  ASSERT_EQ(a->sent.size(), 1u);
  EXPECT_EQ(a->sent[0], "level_start12");
  Frames(2);
  EXPECT_EQ(a->sent, (std::vector<std::string>{"level_start12", "level_win12", "skill"}));
}

TEST_F(AnalyticTest, AboveLevelFortyNothingIsQueued) {
  game::Profile::Instance()->UserData().Level = 41;
  game::Analytic::Instance()->LoseLevel(41);
  game::Analytic::Instance()->BattleStartButtonClick();
  EXPECT_TRUE(game::Analytic::Instance()->eventDatas.empty());
  game::Profile::Instance()->UserData().Level = 40;
  game::Analytic::Instance()->LoseLevel(40);
  EXPECT_EQ(game::Analytic::Instance()->eventDatas.back().EventName, "level_lose40");
}

}  // namespace
