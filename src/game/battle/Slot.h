#pragma once
// One placement slot: owned from the start, unlocked for good at its level, or unlocked earlier by a
// rewarded video. Its unlock is saved under "slot" + its unlock level. Pressing it (a 3D press on its
// collider) asks for the video when one is offered.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

#include <string>

namespace engine {
class GameObject;
class ParticleEffect;
class TextMesh;
}  // namespace engine

namespace game {

class SlotManager;

class Slot : public engine::Behaviour {
 public:
  static inline engine::Event<> OnUnlockByAds;

  bool AlawaysUnlock = true;
  int LevelForUnlock = 1;
  engine::Handle<engine::GameObject> lockGroup;
  engine::Handle<engine::GameObject> unlockGroup;
  engine::Handle<engine::TextMesh> levelLockText;
  engine::Handle<engine::ParticleEffect> unlockFx;
  engine::Handle<engine::ParticleEffect> placeFx;
  engine::Handle<engine::GameObject> adsIcon;
  engine::Handle<SlotManager> mSlotManager;
  bool canWatchAds = false;
  bool isOwner = false;
  bool requestUnlock = false;

  bool IsOwner() const { return isOwner; }
  std::string saveKey() const { return "slot" + std::to_string(LevelForUnlock); }

  void Init(SlotManager* manager);
  bool GetOwner() const;
  void Unlock();
  void OnButtonClick();
  void AdsUnlock();
  void AllowWatchAds();
  void ShowPlaceFx();

  void OnStart() override;
  void OnUpdate() override;
  void OnPointerPress() override { OnButtonClick(); }
};

}  // namespace game
