// The merge machine on its own: slot order, the full machine, models without tuning, the merge routine.
#include "MergeSceneFixture.h"

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "game/merge/MergeItem.h"

using game::AnimalType;

// Calls the animal machine directly, with models the tests create themselves, so that cards and
// profile play no part in filling it. The real scene is still loaded, because the machine and its
// slots come from there. A model is sent in with JumpIn, which reserves a slot and parents the
// model to it at once; the landing follows over time. After a merge the machine keeps its hidden
// models and counts as full, and ResetSlotsPosition then brings the slots back.
class MergeMachineTest : public MergeSceneTest {
 protected:
  // Belongs to the loaded scene, not to the fixture, so it is valid only while that scene stays
  // loaded.
  game::MergeMachine* machine = nullptr;
  void SetUp() override {
    // The base set-up registers the game content, which has to happen before the scene is loaded.
    MergeSceneTest::SetUp();
    machine = LoadMerge()->animalMergeMachine.Get();
  }
  // Finds the prefab by the type's name, so Crab loads "MergeItems/Crab". The new model has no
  // parent until a slot takes it.
  game::MergeAnimalItem* Animal(AnimalType type) {
    engine::GameObject* g = engine::Instantiate(*engine::Resources::LoadPrefab(std::string("MergeItems/") + game::ToString(type)));
    return g->GetComponent<game::MergeAnimalItem>();
  }
  // Tells the slot from the model's parent and returns -1 when the model sits in none of them.
  int SlotOf(game::MergeItem* item) const {
    for (size_t i = 0; i < machine->slots.size(); ++i)
      if (item->transform()->parent() == machine->slots[i].Get()) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(MergeMachineTest, QuickJumpsTakeTheSlotsInOrderAndAFourthIsRefused) {
  game::MergeAnimalItem* a = Animal(AnimalType::Crab);
  game::MergeAnimalItem* b = Animal(AnimalType::Squid);
  game::MergeAnimalItem* c = Animal(AnimalType::Whale);
  // No frame runs between these calls, so a slot must count as taken before its model lands.
  EXPECT_TRUE(machine->JumpIn(a));
  EXPECT_TRUE(machine->JumpIn(b));
  EXPECT_TRUE(machine->JumpIn(c));
  EXPECT_EQ(machine->GetJumpInCount(), 3);  // before any has landed
  EXPECT_EQ(machine->JumpingInCount(), 3);
  EXPECT_EQ(SlotOf(a), 0);
  EXPECT_EQ(SlotOf(b), 1);
  EXPECT_EQ(SlotOf(c), 2);
  game::MergeAnimalItem* d = Animal(AnimalType::Shark);
  EXPECT_FALSE(machine->JumpIn(d));
  EXPECT_TRUE(log.Contains("Slot empty not found", engine::LogLevel::Error));
  // A refused model is left as it was, without a parent, and the count does not move.
  EXPECT_EQ(d->transform()->parent(), nullptr);
  EXPECT_EQ(machine->GetJumpInCount(), 3);
}

TEST_F(MergeMachineTest, AModelWithoutTuningLandsBelowTheSlotScaledAndTurned) {
  game::MergeAnimalItem* a = Animal(AnimalType::Crab);
  int landed = 0;
  machine->JumpIn(a, [&] { ++landed; });
  Seconds(0.6);
  EXPECT_EQ(landed, 1);
  ASSERT_EQ(machine->items.size(), 1u);
  engine::Transform* slot = machine->slots[0].Get();
  // The target is one unit below the slot in world space, converted to the slot's local space
  // because the model is the slot's child by then.
  engine::Vec3 expected = slot->InverseTransformPoint(slot->position() + engine::Vec3(0, -1, 0));
  EXPECT_NEAR(glm::length(a->transform()->localPosition() - expected), 0, 1e-3f);
  EXPECT_NEAR(a->transform()->localScale().x, 0.7f, 1e-4f);
  engine::Vec3 forward = a->transform()->forward();
  // Two directions are compared by dot product, which avoids the several Euler angles that can
  // describe one turn. The tolerance allows about 2.6 degrees.
  engine::Vec3 wanted = engine::math::Euler({0, 174, 0}) * engine::math::Forward;
  EXPECT_NEAR(glm::dot(forward, wanted), 1.0f, 1e-3f);
}

TEST_F(MergeMachineTest, AModelSentOutFreesItsSlotAndTheLowestFreeSlotIsTakenNext) {
  game::MergeAnimalItem* a = Animal(AnimalType::Crab);
  game::MergeAnimalItem* b = Animal(AnimalType::Squid);
  game::MergeAnimalItem* c = Animal(AnimalType::Whale);
  machine->JumpIn(a);
  machine->JumpIn(b);
  machine->JumpIn(c);
  Seconds(0.6);
  std::vector<game::MergeItem*> out;
  machine->OnJumpOutComplete.Add([&](game::MergeItem* item) { out.push_back(item); });
  machine->JumpOut(c);
  machine->JumpOut(a);
  // No frame has run since the calls, so a jump out reports completion at once, in call order.
  EXPECT_EQ(out, (std::vector<game::MergeItem*>{c, a}));
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(machine->currentCount(), 1);
  game::MergeAnimalItem* d = Animal(AnimalType::Shark);
  machine->JumpIn(d);
  // Slots 0 and 2 are free. Slot 2 was freed first, yet the lowest index wins.
  EXPECT_EQ(SlotOf(d), 0);
}

TEST_F(MergeMachineTest, AMergeSwallowsTheModelsAndStaysFullUntilTheScreenClearsIt) {
  int completes = 0;
  machine->OnMergeComplete.Add([&] { ++completes; });
  for (AnimalType t : {AnimalType::Crab, AnimalType::Squid, AnimalType::Whale}) machine->JumpIn(Animal(t));
  Seconds(0.6);
  ASSERT_TRUE(machine->IsFull());
  machine->Merge();
  machine->Merge();  // ignored while merging
  EXPECT_TRUE(machine->IsMerging);
  Seconds(2.3);
  // One completion from two calls shows that the second call started nothing.
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(machine->IsMerging);
  // The swallowed models stay in the list, merely hidden, so the machine still refuses to count as
  // empty.
  EXPECT_TRUE(machine->IsFull());
  EXPECT_TRUE(machine->placedSlots.empty());
  EXPECT_EQ(game::MergeMachine::LastMergeTotalPower, 0);
  // The first slot stays visible after the merge while the second is hidden.
  EXPECT_TRUE(machine->slots[0]->gameObject()->activeSelf());
  EXPECT_FALSE(machine->slots[1]->gameObject()->activeSelf());
  for (auto& i : machine->items) EXPECT_FALSE(i->gameObject()->activeSelf());
  EXPECT_FALSE(machine->sparkFx->activeSelf());
  Seconds(3.1);
  EXPECT_TRUE(machine->sparkFx->activeSelf());
  machine->ResetSlotsPosition();
  for (size_t i = 0; i < machine->slots.size(); ++i) {
    EXPECT_TRUE(machine->slots[i]->gameObject()->activeSelf());
    // The comparison is exact because the reset has to restore the stored positions themselves.
    EXPECT_EQ(machine->slots[i]->localPosition(), machine->slotPositions[i]);
  }
  EXPECT_FALSE(machine->sparkFx->activeSelf());
}
