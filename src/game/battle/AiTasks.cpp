/*
 * The conditions and actions from which a unit's behaviour is put together. They work on the AI of
 * their own game object and pass data through it: the opponent checks write Target, and seeking,
 * melee and shooting read it. Blows and shots do not come from the task updates but from the
 * attack clip's "Hit" event, through callbacks given to AiAnimation; the updates only turn the
 * unit and decide when the task ends. Owner, target, movement and animation are held by handles
 * and tested at each use, since they can be absent.
 */
#include "game/battle/AiTasks.h"

#include "game/foundation/KordoUtils.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/battle/AiAnimation.h"
#include "game/battle/FxController.h"
#include "game/battle/Gameplay.h"
#include "game/battle/IBullet.h"
#include "game/battle/NavmeshMovement.h"
#include "game/flow/SoundManager.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {
GameplayStateKey BattleState() {
  Gameplay* g = Gameplay::Instance();
  // Without a Gameplay the state reads as Menu, so both the playing check and the win check fail.
  return g ? g->CurrentState() : GameplayStateKey::Menu;
}

template <size_t N>
const char* PickSound(const std::array<const char*, N>& names) {
  // N must be at least 1, or the clamp would give index -1. With 4 names a draw of 3250 picks
  // index 3.
  const int count = static_cast<int>(N);
  int index = engine::Random::Range(0, 1000 * count) / 1000;
  if (index > count - 1) index = count - 1;
  return names[static_cast<size_t>(index)];
}
}  // namespace

void AiAction::OnAwake() { mOwner = gameObject()->GetComponent<AI>(); }
void AiConditional::OnAwake() { mOwner = gameObject()->GetComponent<AI>(); }

// --- conditions ---

void AiSelectOpponent::OnAwake() {
  // The base call fills mOwner, without which the checks fail. The reserve covers a full collider
  // buffer, so Collect's list does not grow during battle.
  AiConditional::OnAwake();
  aiEnimies.reserve(colliders.size());
}

// Gathers the living opponents whose colliders touch the sphere, at most as many hits as the
// buffer holds. True means only that colliders were found: they may all belong to dead units, so
// callers must still test the nearest one for null. With no hits the previous list and duelAi are
// left as they were, so the list is valid only after true.
bool AiSelectOpponent::Collect(AI* owner, float radius) {
  int n = engine::Physics::OverlapSphere(owner->Position(), radius, colliders.data(), static_cast<int>(colliders.size()),
                                         owner->DuelLayer());
  if (n == 0) return false;
  duelAi.Reset();
  aiEnimies.clear();
  for (int i = 0; i < n; ++i) {
    AI* ai = colliders[static_cast<size_t>(i)]->gameObject()->GetComponent<AI>();
    if (ai && !ai->IsDead()) aiEnimies.push_back(ai);
  }
  return true;
}

void AiCheckChase::OnStart() {
  if (AI* owner = mOwner.Get())
    if (AiAnimation* a = owner->Animation.Get()) a->PlayLocomotion();
}

engine::TaskStatus AiCheckChase::OnUpdate() {
  AI* owner = mOwner.Get();
  if (!owner || !Collect(owner, owner->ChaseRadius)) return engine::TaskStatus::Failure;
  AI* nearest = nullptr;
  foundation::KordoUtils::FindNearest(aiEnimies, owner->transform()->position(), nearest);
  duelAi = nearest;
  if (!nearest) return engine::TaskStatus::Failure;
  // Written only on success, so a failed check leaves the owner's earlier target in place.
  owner->Target = nearest;
  return engine::TaskStatus::Success;
}

engine::TaskStatus AiCheckDuel::OnUpdate() {
  AI* owner = mOwner.Get();
  // The same search as the chase check, but within attack range instead of the chase radius.
  if (!owner || !Collect(owner, owner->AttackReach())) return engine::TaskStatus::Failure;
  AI* nearest = nullptr;
  // An opponent that has not chosen anyone yet is not dueled.
  foundation::KordoUtils::FindNearest(aiEnimies, owner->transform()->position(), nearest,
                                      [](AI* ai) { return static_cast<bool>(ai->Target); });
  duelAi = nearest;
  if (!nearest) return engine::TaskStatus::Failure;
  owner->Target = nearest;
  return engine::TaskStatus::Success;
}

engine::TaskStatus AiCheckDead::OnUpdate() {
  AI* owner = mOwner.Get();
  return owner && owner->IsDead() ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
}

engine::TaskStatus AiCheckGameplaying::OnUpdate() {
  return BattleState() == GameplayStateKey::Playing ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
}

engine::TaskStatus AiCheckWin::OnUpdate() {
  // Re-checked every tick while the battle is still on: the owner matters only once it is over.
  const GameplayStateKey s = BattleState();
  if (s != GameplayStateKey::Win && s != GameplayStateKey::Lose) return engine::TaskStatus::Failure;
  AI* owner = mOwner.Get();
  if (!owner) return engine::TaskStatus::Failure;
  // The states are named from the player's side, so enemies have won when the state is Lose.
  bool won = (owner->Team == game::Team::Player && s == GameplayStateKey::Win) ||
             (owner->Team == game::Team::Enemy && s == GameplayStateKey::Lose);
  return won ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
}

engine::TaskStatus AiIsFreezing::OnUpdate() {
  AI* owner = mOwner.Get();
  return owner && owner->IsFreezing() ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
}

// --- actions ---

void AiAttackRate::OnStart() {
  time = 0;
  // Drawn anew at each start, so the pauses between attacks vary and units do not strike in step.
  betweenAttackDuration = engine::Random::Range(minDuration, maxDuration);
}

engine::TaskStatus AiAttackRate::OnUpdate() {
  time += engine::Time::deltaTime();
  return time > betweenAttackDuration ? engine::TaskStatus::Success : engine::TaskStatus::Running;
}

void AiSeek::OnStart() {
  // Forces a new path on the first update; a request left from an earlier run could otherwise pass
  // as fresh.
  hasRequest = false;
  if (AI* owner = mOwner.Get())
    if (NavmeshMovement* m = owner->Movement.Get()) m->StartMove();
}

engine::TaskStatus AiSeek::OnUpdate() {
  AI* owner = mOwner.Get();
  if (!owner) return engine::TaskStatus::Failure;
  AI* target = owner->Target.Get();
  // A lost or dead target fails the task at once, while coming within reach is its only success.
  if (!target || target->IsDead()) return engine::TaskStatus::Failure;
  const engine::Vec3 targetPosition = target->Position();
  float distance = glm::distance(owner->Position(), targetPosition);
  const bool far = distance > forwardMoveDistance;
  engine::Vec3 wanted = targetPosition;
  if (far) {
    // Far away: march straight ahead, turning towards the target as it goes (without the turn two
    // units that missed each other would march on for the rest of the battle). A unit whose way ahead
    // leaves the field heads for its target instead.
    owner->LookAt(targetPosition);
    // A point 10 units ahead of the unit, taken after the turn above so that it follows the new
    // heading.
    wanted = owner->transform()->position() + owner->transform()->forward() * 10.0f;
  }
  NavmeshMovement* m = owner->Movement.Get();
  engine::NavMeshAgent* agent = m ? m->Agent() : nullptr;
  // Re-planning every frame costs a path search and resets the crowd's steering; a point that moved
  // little since the last one changes nothing worth it.
  const float tolerance = std::max(replanMinDistance, distance * replanShare);
  // The old request stands only for the same target, while the agent still has a path, and while
  // the wanted point has moved less than the tolerance.
  const bool fresh = hasRequest && requestedFor.Get() == target && agent && agent->hasPath() &&
                     glm::distance(wanted, requested) < tolerance;
  if (m && !fresh) {
    engine::Vec3 destination = targetPosition;
    engine::NavMeshHit hit;
    // The point ahead is used only if the navigation mesh has a place within 0.5 of it; otherwise
    // the target's position set above stays.
    if (far && engine::NavMesh::SamplePosition(wanted, 0.5f, hit)) destination = wanted;
    m->MoveTo(destination);
    // Stores the wanted point, not the destination. After falling back to the target the two
    // differ, and comparing the next wanted point with the destination could force a new path
    // every frame.
    requested = wanted;
    requestedFor = target;
    hasRequest = true;
  }
  // Uses the distance measured at the start of this update. The reach depends on the target as
  // well as the owner.
  return distance < owner->ReachTo(*target) ? engine::TaskStatus::Success : engine::TaskStatus::Running;
}

void AiSeek::OnEnd() {
  // Pairs with StartMove in OnStart, so the unit does not walk on into the next task.
  if (AI* owner = mOwner.Get())
    if (NavmeshMovement* m = owner->Movement.Get()) m->StopMove();
}

void AiMeleAttack::OnStart() {
  AI* owner = mOwner.Get();
  if (!owner) return;
  if (AiAnimation* a = owner->Animation.Get()) a->PlayAttack([this] { OnHitTarget(); }, [this] { OnAnimationEnd(); });
  if (NavmeshMovement* m = owner->Movement.Get()) m->StopMove();
  // The task object is reused, so the mark of an earlier blow has to be cleared. Left set, it
  // could fail a new attack before its first hit.
  hitted = false;
}

void AiMeleAttack::OnHitTarget() {
  // Called from the clip event, possibly many frames after OnStart, so owner and target are looked
  // up again and the blow is dropped if either is gone.
  AI* owner = mOwner.Get();
  if (!owner) return;
  AI* target = owner->Target.Get();
  if (!target) return;
  target->TakeMeleeHit(owner->damage, owner);
  // Chosen after the damage, so the blow that kills plays an end sound.
  attackSounds = target->IsDead() ? &soundEndNames : &soundNames;
  SoundManager::Instance()->PlayOneShot(PickSound(*attackSounds));
  hitted = true;
}

void AiMeleAttack::OnAnimationEnd() {
  if (AI* owner = mOwner.Get()) owner->Target.Reset();
}

engine::TaskStatus AiMeleAttack::OnUpdate() {
  AI* owner = mOwner.Get();
  if (!owner) return engine::TaskStatus::Success;
  AI* target = owner->Target.Get();
  // A missing or dead target counts as a finished attack. Failure is kept for a living target that
  // left reach after the blow; before the blow the distance is not checked.
  if (!target) return engine::TaskStatus::Success;
  const engine::Vec3 targetPosition = target->Position();
  owner->LookAt(targetPosition);
  if (target->IsDead()) return engine::TaskStatus::Success;
  // Once the blow has landed, a target that walked out of reach ends the attack.
  if (hitted && glm::distance(owner->Position(), targetPosition) > owner->ReachTo(*target))
    return engine::TaskStatus::Failure;
  return engine::TaskStatus::Running;
}

void AiShoot::OnStart() {
  AI* owner = mOwner.Get();
  if (!owner) return;
  if (NavmeshMovement* m = owner->Movement.Get()) m->StopMove();
  if (AiAnimation* a = owner->Animation.Get()) a->PlayAttack([this] { OnHitTarget(); }, [this] { OnAnimationEnd(); });
  // Cleared at each start, as in the melee attack.
  shooted = false;
}

void AiShoot::OnHitTarget() {
  AI* owner = mOwner.Get();
  // Without a target or a projectile template the clip still plays, but nothing is fired.
  if (!owner || !owner->Target || !owner->bulletTemplate) return;
  IBullet* bullet = owner->projectiles.Acquire(*owner->bulletTemplate);
  if (!bullet) return;
  // Damage, rank and owner are set for each shot, since a reused projectile still carries those of
  // its last one. They have to be in place before ShootTo sends it off.
  bullet->SetDamage(owner->damage, owner->Rank);
  bullet->Owner = owner;
  // A unit without a spawn point shoots from its own transform.
  engine::Transform* spawn = owner->BulletSpawnPoint ? owner->BulletSpawnPoint.Get() : owner->transform();
  bullet->ShootTo(owner->Team, spawn, owner->Target.Get());
  shooted = true;
}

void AiShoot::OnAnimationEnd() {
  if (AI* owner = mOwner.Get()) owner->Target.Reset();
}

engine::TaskStatus AiShoot::OnUpdate() {
  AI* owner = mOwner.Get();
  if (!owner) return engine::TaskStatus::Success;
  AI* target = owner->Target.Get();
  if (!target) return engine::TaskStatus::Success;
  owner->LookAt(target->Position());
  // Unlike melee there is no reach test: the shooter keeps facing the target until it is dead or
  // gone, however far it walks.
  return target->IsDead() ? engine::TaskStatus::Success : engine::TaskStatus::Running;
}

void AiFreeze::OnStart() {
  if (AI* owner = mOwner.Get())
    if (AiAnimation* a = owner->Animation.Get()) a->DisableAnimation();
  time = 0;
}

engine::TaskStatus AiFreeze::OnUpdate() {
  time += engine::Time::deltaTime();
  return time > freezeDuration ? engine::TaskStatus::Success : engine::TaskStatus::Running;
}

void AiFreeze::OnEnd() {
  AI* owner = mOwner.Get();
  if (!owner) return;
  // The clip player comes back on and returns to locomotion instead of resuming the interrupted
  // clip. Clearing the flag below is needed too, or AiIsFreezing would succeed again and restart
  // the freeze.
  if (AiAnimation* a = owner->Animation.Get()) a->ActiveAnimation();
  owner->SetIsFreezing(false);
}

void AiIdle::OnStart() {
  if (AI* owner = mOwner.Get())
    if (AiAnimation* a = owner->Animation.Get()) a->PlayLocomotion();
  time = 0;
}

engine::TaskStatus AiIdle::OnUpdate() {
  time += engine::Time::deltaTime();
  // Ends as soon as the time equals the duration, whereas the attack pause and the freeze need it
  // exceeded.
  return time < idleDuraiton ? engine::TaskStatus::Running : engine::TaskStatus::Success;
}

void AiMoveToPosition::OnStart() {
  if (AI* owner = mOwner.Get())
    if (AiAnimation* a = owner->Animation.Get()) a->PlayLocomotion();
}

void AiDead::OnStart() {
  AI* owner = mOwner.Get();
  if (!owner) return;
  if (AiAnimation* a = owner->Animation.Get()) a->PlayDead();
  // Takes the dead unit out of play: its tree stops deciding, its disabled collider is no longer
  // found by the opponents' sphere search, and its disabled agent no longer steers. The remaining
  // steps still run, as this call does not leave the method.
  DisableTree();
  if (engine::Collider* c = owner->Collider.Get()) c->SetEnabled(false);
  if (NavmeshMovement* m = owner->Movement.Get())
    if (engine::NavMeshAgent* agent = m->Agent()) agent->SetEnabled(false);
  // Only enemies drop a coin, which appears 1 unit above their position; without an FxController
  // the drop is skipped.
  if (owner->Team == game::Team::Enemy)
    if (FxController* fx = FxController::Instance()) fx->MakeCoin(owner->Position() + engine::Vec3{0, 1, 0});
}

void AiWin::OnStart() {
  if (AI* owner = mOwner.Get())
    if (AiAnimation* a = owner->Animation.Get()) a->Win();
}

}  // namespace game
