// A unit-shaped tree driving an animation player: blows land on the attack clip's "Hit" event, death cuts
// the attack off (its end step runs), and the fading attack lands no blow after death.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/ai/BehaviorTree.h"
#include "engine/ai/TreeBuilder.h"
#include "engine/animation/AnimationPlayer.h"

#include <memory>

using namespace engine;

namespace {
struct Fighter {
  bool dead = false;
  int blows = 0;
  int attackEnds = 0;
  bool treeStopped = false;
  ClipTransition attack;
  ClipTransition death;
};

struct IsDead : Conditional {
  TaskStatus OnUpdate() override { return Context<Fighter>()->dead ? TaskStatus::Success : TaskStatus::Failure; }
};

struct Attack : Task {
  void OnAwake() override { player = gameObject()->GetComponent<AnimationPlayer>(); }
  void OnStart() override {
    Fighter* f = Context<Fighter>();
    AnimationStateHandle s = player->Play(f->attack);
    s->SetSpeed(s->length() / 1.5f);  // one pass in 1.5 s
    s->Events.Add("Hit", [f] { ++f->blows; });
  }
  TaskStatus OnUpdate() override { return TaskStatus::Running; }
  void OnEnd() override { ++Context<Fighter>()->attackEnds; }
  Handle<AnimationPlayer> player;
};

struct Dead : Task {
  void OnStart() override {
    gameObject()->GetComponent<AnimationPlayer>()->Play(Context<Fighter>()->death);
    DisableTree();
  }
};
}  // namespace

class TreeWithAnimationTest : public testsupport::EngineTest {};

TEST_F(TreeWithAnimationTest, DeathAbortsTheAttackAndNoBlowLandsAfterIt) {
  Fighter f;
  auto swing = std::make_shared<AnimationClip>("swing", 0.6f, true);
  swing->Track("body").AddEuler(0, {0, 0, 0}).AddEuler(0.6f, {0, 0, 90});
  swing->AddEvent("Hit", 0.5f);
  f.attack = ClipTransition(swing, 0.1f);
  auto fall = std::make_shared<AnimationClip>("fall", 0.5f, false);
  fall->Track("body").AddPosition(0, {0, 0, 0}).AddPosition(0.5f, {0, -1, 0});
  f.death = ClipTransition(fall, 0.5f);  // a long fade: the attack keeps running under it for a while

  GameObject* unit = GameObject::Create("unit");
  GameObject::Create("body", unit->transform());
  unit->AddComponent<AnimationPlayer>();
  auto* tree = unit->AddComponent<BehaviorTree>();
  tree->SetContext(&f);
  tree->SetTree(TreeBuilder()
                    .Selector()
                    .Sequence(Abort::LowerPriority).Condition<IsDead>().Action<Dead>().End()
                    .Action<Attack>()
                    .End()
                    .Build());

  Frames(60 * 3 + 30);  // 3.5 s: passes of 1.5 s hit at 0.75 s, 2.25 s
  EXPECT_EQ(f.blows, 2);
  EXPECT_EQ(f.attackEnds, 0);

  f.dead = true;  // at 3.5 s; the third blow would have landed at 3.75 s
  Frames(60);
  EXPECT_EQ(f.attackEnds, 1);
  EXPECT_EQ(f.blows, 2);
  EXPECT_FALSE(tree->enabled());
  EXPECT_NEAR(unit->transform()->Find("body")->localPosition().y, -1.0f, 1e-4f);
}
