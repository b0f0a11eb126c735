/*
 * Raises a group of tentacles, plays their strike together and lowers them again. Attack starts
 * the routine that times these phases, while the damage comes from the first tentacle's clip: its
 * ground event calls OnHitGround, which shakes the view and hits the enemies. OnCreate must bind
 * that event before the clips are prepared and played.
 */
#include "game/skills/Octopus.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/render/ParticleEffect.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitManager.h"
#include "game/rewards/Popup.h"

namespace game {

void Octopus::OnCreate() {
  ResetPosition();
  // One tentacle's strike raises the ground hit, so each strike hits every enemy once.
  leadClip = attackClip;
  leadClip.Events.Add(hitGroundEvent, [this] { OnHitGround(); });
  for (size_t i = 0; i < tentacles.size(); ++i)
    if (engine::AnimationPlayer* p = tentacles[i].Get()) p->Prepare(i == 0 ? leadClip : attackClip);
}

void Octopus::ResetPosition() {
  for (auto& h : tentacles) {
    engine::AnimationPlayer* p = h.Get();
    if (!p) continue;
    engine::Transform* t = p->transform();
    engine::Vec3 at = t->position();
    t->SetPosition({at.x, -downHeight, at.z});
  }
}

void Octopus::Attack() { StartRoutine(IE_Attack()); }

engine::Routine Octopus::IE_Attack() {
  for (auto& h : tentacles) {
    engine::AnimationPlayer* p = h.Get();
    if (!p) continue;
    engine::Transform* t = p->transform();
    // A sink from the previous attack may still be running and would pull against the new rise.
    engine::Tween::Kill(t);
    t->SetLocalScale({0, 0, 0});
    engine::Tween::LocalMoveY(t, attackHeight, 0.5f);
    engine::Tween::Scale(t, scale, 0.5f);
  }
  // The rise takes 0.5 seconds, so the strike starts a tenth of a second after the tentacles are
  // up.
  co_await engine::Wait::Seconds(0.6);
  if (engine::ParticleEffect* fx = appearFx.Get()) fx->Play();
  for (size_t i = 0; i < tentacles.size(); ++i)
    if (engine::AnimationPlayer* p = tentacles[i].Get()) p->Play(i == 0 ? leadClip : attackClip, 0);
  // Sinking waits for the whole clip, as the ground hit comes from within it.
  co_await engine::Wait::Seconds(attackClip.length());
  for (auto& h : tentacles)
    if (engine::AnimationPlayer* p = h.Get()) engine::Tween::LocalMoveY(p->transform(), -downHeight, 1);
}

void Octopus::OnHitGround() {
  Shake();
  CheckHitEnemies();
}

void Octopus::Shake() {
  if (engine::ImpulseSource* source = impulseSource.Get()) source->GenerateImpulse();
  if (ShakeUI* shake = ShakeUI::instance.Get()) shake->Shake();
}

void Octopus::CheckHitEnemies() {
  ++strikeCount;
  UnitManager* units = UnitManager::Instance();
  if (!units) return;
  const engine::Vec3 at = transform()->position();
  for (auto& h : units->enemyUnits) {
    Unit* u = h.Get();
    if (!u) continue;
    // Drawn anew for each enemy: with 200 maximum health the hit is between 60 and 140, whatever
    // health is left.
    const double share = engine::Random::Range(0.3f, 0.7f);
    const int dmg = engine::math::RoundToInt(share * static_cast<double>(u->HealthMax()));
    u->TakeOctopusHit(at, dmg);
  }
}

}  // namespace game
