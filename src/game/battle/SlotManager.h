#pragma once
// The row of hero slots: how many are unlocked in this battle, where the next hero goes, and the
// one video offer for the next locked slot.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

#include <utility>
#include <vector>

namespace game {

class Hero;
class Slot;

class SlotManager : public engine::Behaviour {
 public:
  static inline engine::Event<Hero*> OnHeroPlaced;
  static inline engine::Event<Hero*> OnHeroRemoved;

  std::vector<engine::Handle<Slot>> slots;
  // The heroes placed, by slot, in the order they were placed.
  std::vector<std::pair<engine::Handle<Slot>, engine::Handle<Hero>>> slotDic;

  int UnlockCount() const { return unlockCount; }
  void SetUnlockCount(int value) { unlockCount = value; }

  void Init();
  void CheckAdsButtonShow();
  Slot* FindValidateSlot();
  void Place(Hero* hero);
  bool IsFull() const;
  void Refresh();
  int PlacedCount() const { return static_cast<int>(slotDic.size()); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool HasHero(const Slot* slot) const;
  int unlockCount = 0;
};

}  // namespace game
