/*
 * Assembles the tree in priority order with a chained builder. The ranged flag swaps a single
 * leaf, the attack action.
 */
#include "game/battle/UnitTree.h"

#include "engine/ai/TreeBuilder.h"
#include "game/battle/AiTasks.h"

namespace game {

std::unique_ptr<engine::Task> BuildUnitTree(bool ranged) {
  using engine::Abort;
  engine::TreeBuilder b;
  b.Selector()
      .Sequence(Abort::LowerPriority).Condition<AiCheckDead>().Action<AiDead>().End()
      .Sequence(Abort::LowerPriority).Condition<AiCheckWin>().Action<AiWin>().End()
      .Sequence(Abort::LowerPriority).Condition<AiIsFreezing>().Action<AiFreeze>().End()
      .Sequence(Abort::Self).Condition<AiCheckGameplaying>()
          .Selector()
              .Sequence().Condition<AiCheckDuel>().Action<AiAttackRate>();
  // The chain pauses with the duel sequence still open, so the chosen attack becomes its last
  // step, after AiAttackRate; the End below closes it.
  if (ranged)
    b.Action<AiShoot>();
  else
    b.Action<AiMeleAttack>();
  b.End()
              .Sequence().Condition<AiCheckChase>().Action<AiSeek>().End()
          .End()
      .End()
      .Action<AiIdle>()
  .End();
  return b.Build();
}

}  // namespace game
