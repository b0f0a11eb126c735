/*
 * Decides whether a slot is open, saves that, and runs the rewarded video that opens it early.
 * Init settles ownership from the saved flag and the player's level, and counts open slots into
 * the manager. A watched video only sets requestUnlock; the next OnUpdate performs the unlock and
 * raises OnUnlockByAds, which SlotManager answers by offering the video on the next locked slot.
 */
#include "game/battle/Slot.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TextMesh.h"
#include "game/ads/Ads.h"
#include "game/battle/SlotManager.h"
#include "game/data/Profile.h"
#include "game/flow/SoundManager.h"

namespace game {
namespace {
const char* Bool(bool b) { return b ? "True" : "False"; }
}  // namespace

void Slot::Init(SlotManager* manager) {
  if (engine::GameObject* g = adsIcon.Get()) g->SetActive(false);
  mSlotManager = manager;
  isOwner = GetOwner();
  engine::Log::Infof("isOwner:{} {}", Bool(isOwner), LevelForUnlock);
  if (engine::GameObject* g = lockGroup.Get()) g->SetActive(!isOwner);
  if (engine::GameObject* g = unlockGroup.Get()) g->SetActive(isOwner);
  // A slot whose level has been reached but was not saved yet opens here, effect and sound
  // included. Unlock sets isOwner, so the count below takes it in too.
  if (Profile::Instance()->UserData().Level >= LevelForUnlock && !isOwner) {
    Unlock();
    engine::Log::Infof("isOwner11:{} {}", Bool(isOwner), LevelForUnlock);
  }
  if (isOwner && manager) manager->SetUnlockCount(manager->UnlockCount() + 1);
}

// A missing key reads as 0, which means locked. The key holds only the unlock level, so slots with
// the same level share one saved state.
bool Slot::GetOwner() const { return AlawaysUnlock || engine::PlayerPrefs::GetInt(saveKey(), 0) == 1; }

void Slot::Unlock() {
  engine::PlayerPrefs::SetInt(saveKey(), 1);
  if (engine::GameObject* g = lockGroup.Get()) g->SetActive(false);
  if (engine::GameObject* g = unlockGroup.Get()) g->SetActive(true);
  // An open slot offers nothing more: its video sign goes with the lock.
  canWatchAds = false;
  if (engine::GameObject* g = adsIcon.Get()) g->SetActive(false);
  if (engine::ParticleEffect* fx = unlockFx.Get()) fx->Play();
  SoundManager::Instance()->PlayOneShot("UnlockSlot");
  isOwner = true;
}

void Slot::OnStart() {
  if (engine::TextMesh* t = levelLockText.Get()) t->text = "lv." + std::to_string(LevelForUnlock);
}

void Slot::OnButtonClick() {
  if (!canWatchAds || isOwner || requestUnlock) return;
  // The slot may be destroyed while the video plays, so the callback holds a handle and looks it
  // up again instead of keeping this.
  engine::Handle<Slot> self(this);
  Ads::Instance()->ShowVideoReward(
      [self] {
        Slot* slot = self.Get();
        // A second reward call, or a slot opened meanwhile, must not raise the unlock count twice.
        if (!slot || slot->requestUnlock || slot->isOwner) return;
        slot->requestUnlock = true;
        if (SlotManager* m = slot->mSlotManager.Get()) m->SetUnlockCount(m->UnlockCount() + 1);
      },
      "video_openslot");
}

void Slot::OnUpdate() {
  if (requestUnlock) AdsUnlock();
}

void Slot::AdsUnlock() {
  // Cleared first, so the unlock runs once per reward.
  requestUnlock = false;
  Unlock();
  OnUnlockByAds.Raise();
}

void Slot::AllowWatchAds() {
  canWatchAds = true;
  if (engine::GameObject* g = adsIcon.Get()) g->SetActive(true);
  // The video sign takes the level label's place: a slot says one thing, how it opens now.
  if (engine::TextMesh* t = levelLockText.Get()) t->gameObject()->SetActive(false);
}

void Slot::ShowPlaceFx() {
  if (engine::ParticleEffect* fx = placeFx.Get()) fx->Play();
}

}  // namespace game
