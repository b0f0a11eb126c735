#pragma once
// One 3D merge machine with three landing slots. Models jump from their cards into the first free slot
// and back out when tapped; a full machine spins, pulls its slots together, swallows the models and
// raises OnMergeComplete. The machine never creates or destroys models and never touches the profile.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class ParticleEffect;
class Transform;
}  // namespace engine

namespace game {

class MergeItem;

class MergeMachine : public engine::Behaviour {
 public:
  // Sum of GetPower() of the models the most recent merge consumed (any machine).
  static inline int LastMergeTotalPower = 0;

  engine::Event<MergeItem*> OnJumpOutComplete;
  engine::Event<MergeItem*> OnJumpOUtStart;
  engine::Event<> OnMergeComplete;
  bool IsMerging = false;

  std::vector<engine::Handle<engine::Transform>> slots;
  std::vector<engine::Handle<engine::ParticleEffect>> placeFxs;
  engine::Handle<engine::Transform> mergeCenterPoint;
  std::vector<engine::Handle<MergeItem>> items;
  int jumpingInCount = 0;
  engine::Handle<engine::ParticleEffect> spawnHeroFx;
  engine::Handle<engine::ParticleEffect> mergingFx;
  std::vector<engine::Handle<engine::Transform>> placedSlots;
  std::vector<engine::Vec3> slotPositions;
  engine::Handle<engine::GameObject> sparkFx;

  int currentCount() const { return static_cast<int>(items.size()); }
  bool IsFull() const { return currentCount() >= static_cast<int>(slots.size()); }
  int JumpingInCount() const { return jumpingInCount; }
  int GetJumpInCount() const { return currentCount() + jumpingInCount; }

  // Sends a model (made by the caller, UIOwnerTransform set) into the first free slot; `complete` runs
  // once it has landed. With no free slot it logs "Slot empty not found", leaves the model alone and
  // returns false.
  bool JumpIn(MergeItem* item, std::function<void()> complete = nullptr);
  // Sends a landed model out: it goes back to its card's place, deactivated.
  void JumpOut(MergeItem* item);
  // The tap check; the merge screen calls it every frame on the machine of the visible tab.
  void CheckRayHit();
  // Starts the merge routine unless one runs. The caller makes sure the machine is full.
  void Merge();
  // Puts the slots back where they were and hides the sparks (after a merge).
  void ResetSlotsPosition();

  void OnCreate() override;
  void OnDisable() override;

 private:
  engine::Routine IE_Merge();
  int SlotIndex(const engine::Transform* slot) const;
  void Landed(engine::Handle<MergeItem> item, engine::Handle<engine::Transform> slot, const std::function<void()>& complete);

  bool mergeSpinDone = false;
  int mergeSlotsDone = 0;
  engine::TweenHandle bobTween;
};

}  // namespace game
