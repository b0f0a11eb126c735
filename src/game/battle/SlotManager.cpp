/*
 * Keeps the row of slots and the heroes standing on them. Init sets up each slot and then offers
 * the video on one locked slot; the offer moves on whenever a slot reports a video unlock. Place
 * takes the first open, empty slot in list order, and Refresh empties the row for another round.
 */
#include "game/battle/SlotManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/battle/Slot.h"
#include "game/flow/SoundManager.h"
#include "game/merge/HeroBase.h"

namespace game {

void SlotManager::Init() {
  for (auto& h : slots)
    if (Slot* s = h.Get()) s->Init(this);
  // Comes after the loop, since each slot's Init hides its video icon and settles the ownership
  // tested here.
  CheckAdsButtonShow();
}

void SlotManager::OnEnable() {
  Slot::OnUnlockByAds.Add(this, [this] { CheckAdsButtonShow(); });
}

void SlotManager::OnDisable() { Slot::OnUnlockByAds.Remove(this); }

void SlotManager::CheckAdsButtonShow() {
  for (auto& h : slots) {
    Slot* s = h.Get();
    // Only the first locked slot gets the offer.
    if (s && !s->IsOwner()) {
      s->AllowWatchAds();
      return;
    }
  }
}

bool SlotManager::HasHero(const Slot* slot) const {
  for (auto& [s, hero] : slotDic)
    if (s.Get() == slot) return true;
  return false;
}

Slot* SlotManager::FindValidateSlot() {
  for (auto& h : slots) {
    Slot* s = h.Get();
    if (s && s->IsOwner() && !HasHero(s)) return s;
  }
  return nullptr;
}

void SlotManager::Place(Hero* hero) {
  if (!hero) return;
  Slot* slot = FindValidateSlot();
  // With no free slot the hero is left where it is and no event is raised.
  if (!slot) return;
  slotDic.emplace_back(slot, hero);
  hero->transform()->SetPosition(slot->transform()->position());
  OnHeroPlaced.Raise(hero);
  slot->ShowPlaceFx();
  SoundManager::Instance()->PlayOneShot("SlotPlace");
}

bool SlotManager::IsFull() const { return static_cast<int>(slotDic.size()) == unlockCount; }

void SlotManager::Refresh() {
  for (auto& [slot, hero] : slotDic)
    if (Hero* h = hero.Get()) engine::Destroy(h);
  // The pairs are what mark slots as taken, so clearing them frees the row; unlockCount is kept.
  slotDic.clear();
}

}  // namespace game
