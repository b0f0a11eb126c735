/*
 * Moves models through a machine's slots and runs the merge. JumpIn reserves a slot in placedSlots
 * and counts the model in jumpingInCount, Landed moves it from that count into items, and JumpOut
 * gives up both the slot and the item. IE_Merge spins the machine, hides the models and raises
 * OnMergeComplete, but leaves items filled for the merge screen to destroy and clear.
 * ResetSlotsPosition has to run before the next round, since a merge leaves the first slot bobbing
 * and the others hidden.
 */
#include "game/merge/MergeMachine.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/EventSystem.h"
#include "game/data/DataManager.h"
#include "game/merge/HeroBase.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeServices.h"
#include "game/merge/Place.h"

#include <algorithm>

namespace game {
namespace {

void SetFxShown(const engine::Handle<engine::ParticleEffect>& fx, bool shown) {
  if (engine::ParticleEffect* p = fx.Get()) p->gameObject()->SetActive(shown);
}

engine::Ease JumpEase() {
  engine::Ease ease = engine::Ease::Flash;
  const std::string& name = DataManager::Instance()->localJumpInItemEase;
  if (!engine::TryParseEase(name, ease)) {
    engine::Log::Errorf("DataManager: unknown ease \"{}\" in localJumpInItemEase; Flash is used", name);
    ease = engine::Ease::Flash;
  }
  return ease;
}

void Push(engine::Transform* slot, float upward) {
  if (!slot) return;
  if (auto* rb = slot->gameObject()->GetComponent<engine::Rigidbody>()) {
    // A kinematic body ignores forces, and IE_Merge leaves the slots kinematic, so this has to
    // come before AddForce.
    rb->SetIsKinematic(false);
    rb->AddForce({0, upward, 0}, engine::ForceMode::Impulse);
  }
}

}  // namespace

void MergeMachine::OnCreate() {
  SetFxShown(mergingFx, false);
  slotPositions.clear();
  placeFxs.clear();
  for (auto& s : slots) {
    engine::Transform* slot = s.Get();
    // slotPositions and placeFxs stay parallel to slots: a null slot still adds a zero vector and
    // an empty handle, so one index fits all three.
    slotPositions.push_back(slot ? slot->localPosition() : engine::Vec3(0));
    engine::ParticleEffect* fx = nullptr;
    if (slot) {
      for (engine::Transform* child : slot->children()) {
        if ((fx = child->gameObject()->GetComponentInChildren<engine::ParticleEffect>(true))) break;
      }
    }
    placeFxs.emplace_back(fx);
  }
  if (auto* spark = sparkFx.Get()) spark->SetActive(false);
}

void MergeMachine::OnDisable() {
  if (!slots.empty() && slots[0]) engine::Tween::Kill(slots[0].Get());
}

int MergeMachine::SlotIndex(const engine::Transform* slot) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].Get() == slot) return static_cast<int>(i);
  return -1;
}

bool MergeMachine::JumpIn(MergeItem* item, std::function<void()> complete) {
  if (!item) return false;
  engine::Transform* slot = nullptr;
  for (auto& s : slots) {
    // placedSlots also holds slots whose model is still in the air, so two quick taps get two
    // different slots.
    if (s && std::find(placedSlots.begin(), placedSlots.end(), s) == placedSlots.end()) {
      slot = s.Get();
      break;
    }
  }
  if (!slot) {
    engine::Log::Error("Slot empty not found");
    return false;
  }
  engine::Vec3 target = slot->position() + item->PlacePointOffset();
  jumpingInCount += 1;
  engine::Transform* model = item->transform();
  model->SetParent(slot, true);
  engine::Tween::Kill(model);
  SetAnimatorEnabled(item->gameObject(), true);
  placedSlots.emplace_back(slot);

  engine::Handle<MergeItem> itemHandle(item);
  engine::Handle<engine::Transform> slotHandle(slot);
  engine::Handle<MergeMachine> self(this);
  // The model is already a child of the slot, so the world target is turned into slot space. A
  // slot at (2, 3, 0) with the default offset (0, -1, 0) gives the world target (2, 2, 0), which
  // is (0, -1, 0) locally if the slot is neither rotated nor scaled.
  engine::Tween::LocalJump(model, slot->InverseTransformPoint(target), 8.0f, 1, 0.5f)
      .SetEase(JumpEase())
      .OnComplete([self, itemHandle, slotHandle, complete = std::move(complete)] {
        if (MergeMachine* m = self.Get()) m->Landed(itemHandle, slotHandle, complete);
      });
  engine::Tween::Rotate(model, item->EulerAngels(), 0.5f, engine::RotateMode::Fast);
  engine::Tween::Scale(model, item->Scale(), 0.5f);
  return true;
}

void MergeMachine::Landed(engine::Handle<MergeItem> item, engine::Handle<engine::Transform> slot,
                          const std::function<void()>& complete) {
  // Both counts change before the callback, because the merge screen's callback asks IsFull, which
  // reads only items. For a third model jumpingInCount goes from 1 to 0 and items from 2 to 3.
  jumpingInCount -= 1;
  if (item) items.push_back(item);
  if (complete) complete();
  Push(slot.Get(), -30.0f);
  int index = SlotIndex(slot.Get());
  if (index >= 0 && index < static_cast<int>(placeFxs.size()))
    if (engine::ParticleEffect* fx = placeFxs[static_cast<size_t>(index)].Get()) fx->Play();
}

void MergeMachine::JumpOut(MergeItem* item) {
  if (!item) return;
  engine::Transform* model = item->transform();
  // Has to be read before SetParent(nullptr) below drops it, since it is the key that frees the
  // reservation.
  engine::Transform* slot = model->parent();
  std::erase_if(placedSlots, [slot](const engine::Handle<engine::Transform>& s) { return s.Get() == slot; });
  Push(slot, 10.0f);
  std::erase_if(items, [item](const engine::Handle<MergeItem>& i) { return i.Get() == item; });
  engine::Tween::Kill(model);
  model->SetParent(nullptr, true);
  if (engine::Transform* owner = item->UIOwnerTransform.Get()) model->SetPosition(owner->position());
  item->gameObject()->SetActive(false);
  engine::Tween::Scale(model, dynamic_cast<MergeAnimalItem*>(item) ? 0.5f : 0.15f, 1.0f);
  OnJumpOutComplete.Raise(item);
}

void MergeMachine::CheckRayHit() {
  if (IsMerging || !engine::Input::GetMouseButtonDown(0)) return;
  // A press on a control belongs to the UI, as with every other press in the scene.
  if (engine::EventSystem::PointerWentDownOverUI()) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, 100.0f, 1u)) return;
  if (!hit.collider || !hit.collider->gameObject()->GetComponent<Place>()) return;
  MergeItem* item = hit.collider->gameObject()->GetComponentInChildren<MergeItem>(false);
  if (!item) return;
  // A model in flight is already a child of its slot and can be found here, but it enters items
  // only on landing, so a tap cannot send it back in mid-jump.
  if (std::find(items.begin(), items.end(), engine::Handle<MergeItem>(item)) == items.end()) return;
  JumpOut(item);
  // JumpOut has already raised OnJumpOutComplete by now, so listeners get the start event second,
  // and a direct call to JumpOut raises no start event.
  OnJumpOUtStart.Raise(item);
}

void MergeMachine::Merge() {
  if (IsMerging) return;
  StartRoutine(IE_Merge());
}

engine::Routine MergeMachine::IE_Merge() {
  IsMerging = true;
  SetFxShown(mergingFx, true);
  mergeservices::PlaySound("merge_water");
  for (auto& i : items)
    if (MergeItem* item = i.Get()) item->IsMerged = true;
  std::vector<engine::Handle<MergeItem>> flashing = items;
  engine::Tween::DelayedCall(
      0.5f,
      [flashing] {
        for (auto& i : flashing)
          if (MergeItem* item = i.Get()) item->FlashEffect();
      },
      true);

  mergeSpinDone = false;
  mergeSlotsDone = 0;
  if (engine::Transform* center = mergeCenterPoint.Get()) {
    engine::Handle<MergeMachine> self(this);
    engine::Tween::LocalRotate(center, {0, 2160, 0}, 2.0f, engine::RotateMode::FastBeyond360)
        .SetRelative(true)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([self] {
          if (MergeMachine* m = self.Get()) m->mergeSpinDone = true;
        });
  } else {
    mergeSpinDone = true;
  }
  for (auto& s : slots) {
    engine::Transform* slot = s.Get();
    if (!slot) {
      // A null slot counts as finished at once, or the wait below would never reach slots.size().
      // With one null among three, the tweens add the other two.
      ++mergeSlotsDone;
      continue;
    }
    // Push left the slot under physics, which would fight the tween for its position.
    if (auto* rb = slot->gameObject()->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(true);
    engine::Handle<MergeMachine> self(this);
    engine::Tween::LocalMoveZ(slot, 0.0f, 2.0f).SetEase(engine::Ease::Flash).OnComplete([self] {
      if (MergeMachine* m = self.Get()) ++m->mergeSlotsDone;
    });
  }
  co_await engine::Wait::Until([this] { return mergeSpinDone && mergeSlotsDone >= static_cast<int>(slots.size()); });

  for (size_t i = 1; i < slots.size(); ++i)
    if (engine::Transform* slot = slots[i].Get()) slot->gameObject()->SetActive(false);
  if (!slots.empty() && slots[0]) {
    engine::Transform* first = slots[0].Get();
    // The first slot stays visible at the centre, because the merge screen hangs the new hero on
    // it.
    first->SetLocalPosition({0, 0, 0});
    bobTween = engine::Tween::LocalMoveY(first, -0.5f, 1.0f)
                   .SetEase(engine::Ease::InOutSine)
                   .SetLoops(-1, engine::LoopType::Yoyo);
  }
  // Summed before OnMergeComplete so that a listener can read it. Animals add 0; heroes of power
  // 10, 20 and 30 give 60.
  LastMergeTotalPower = 0;
  for (auto& i : items) {
    if (MergeItem* item = i.Get()) {
      item->gameObject()->SetActive(false);
      LastMergeTotalPower += item->GetPower();
    }
  }
  co_await engine::Wait::Seconds(0.1);

  SetFxShown(mergingFx, false);
  // Listeners run while IsMerging is still true and items still holds the hidden models.
  OnMergeComplete.Raise();
  placedSlots.clear();
  if (engine::ParticleEffect* fx = spawnHeroFx.Get()) fx->Play();
  IsMerging = false;
  co_await engine::Wait::Seconds(3.0);

  if (auto* spark = sparkFx.Get()) spark->SetActive(true);
  mergeservices::RequestBanner(false);
}

void MergeMachine::ResetSlotsPosition() {
  if (slotPositions.empty()) return;
  for (size_t i = 0; i < slots.size() && i < slotPositions.size(); ++i) {
    engine::Transform* slot = slots[i].Get();
    if (!slot) continue;
    // Comes first, or the endless bob would go on writing over the first slot's restored position.
    engine::Tween::Kill(slot);
    slot->SetLocalPosition(slotPositions[i]);
    slot->gameObject()->SetActive(true);
  }
  if (auto* spark = sparkFx.Get()) spark->SetActive(false);
}

}  // namespace game
