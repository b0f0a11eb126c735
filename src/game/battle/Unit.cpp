/*
 * Runs a combatant from setup to death. OnCreate gathers the parts of the model as handles, many
 * of them optional, so each use tests for null. Melee, projectile, octopus and bomb hits work out
 * their own amount and then all pass through TakeDamage, which alone lowers health, handles death
 * and raises OnTakeDamage. Knockback is left to NavmeshMovement, floating numbers to
 * TextDamageManager, and the limp body to Ragdoll.
 */
#include "game/battle/Unit.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ai/BehaviorTree.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/effects/HighlightEffect.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/AiAnimation.h"
#include "game/battle/FxController.h"
#include "game/battle/Healthbar.h"
#include "game/battle/IBullet.h"
#include "game/battle/NavmeshMovement.h"
#include "game/battle/Ragdoll.h"
#include "game/battle/SkinrenderHitDamage.h"
#include "game/battle/TextDamageManager.h"
#include "game/battle/UnitManager.h"
#include "game/data/BattleConfig.h"
#include "game/merge/WhiteBlackComponent.h"
#include "game/skills/IceCrytal.h"

#include <algorithm>

namespace game {

void Unit::OnCreate() {
  Rib = GetComponent<engine::Rigidbody>();
  Movement = GetComponent<NavmeshMovement>();
  Collider = GetComponent<engine::Collider>();
  BehaviorTree = GetComponent<engine::BehaviorTree>();
  engine::GameObject* g = gameObject();
  HealthBar = g->GetComponentInChildren<Healthbar>(true);
  // The bar stays hidden until DisplayHealth first shows it, on the first damage or healing.
  if (Healthbar* bar = HealthBar.Get()) bar->gameObject()->SetActive(false);
  health = healthMax;
  Animation = g->GetComponentInChildren<AiAnimation>(true);
  Ragdoll = g->GetComponentInChildren<game::Ragdoll>(true);
  SkinrenderHitDamage = g->GetComponentInChildren<game::SkinrenderHitDamage>(true);
  highlightEffect = g->GetComponentInChildren<engine::HighlightEffect>(true);
  WhiteBlack = g->GetComponentInChildren<WhiteBlackComponent>(true);
  ice = g->GetComponentInChildren<IceCrytal>(true);
  if (engine::GameObject* ice = IceRender.Get()) ice->SetActive(false);
  // Last, so a subclass finds every handle and the full health already set.
  OnAwake();
}

void Unit::OnStart() {
  AiAnimation* animation = Animation.Get();
  engine::AnimationPlayer* player = animation ? animation->Player() : nullptr;
  if (!player) return;
  for (const engine::ClipTransition& clip : animation->attackClips) player->Prepare(clip);
  // Deaths and victories come mid-fight too: ready them now rather than on the frame they happen.
  if (animation->deadClip.clip) player->Prepare(animation->deadClip);
  if (animation->winClip.clip) player->Prepare(animation->winClip);
}

engine::Vec3 Unit::Position() const { return transform()->position() + engine::Vec3{0, 1, 0}; }

namespace {
// The body every attack radius was tuned for.
constexpr float kStandardBodyRadius = 0.5f;
}  // namespace

float Unit::BodyRadius() const {
  engine::Collider* c = Collider.Get();
  if (!c) return kStandardBodyRadius;
  engine::Vec3 e = c->bounds().extents;
  // Extents are half sizes, and the larger horizontal one counts, so a long body is measured by
  // its long side. Height plays no part.
  return std::max(e.x, e.z);
}

float Unit::AttackReach() const { return AttackRadius + std::max(0.0f, BodyRadius() - kStandardBodyRadius); }

// Continuing that example, a target of radius 1.0 adds 0.5, giving 2.7.
float Unit::ReachTo(const Unit& target) const { return AttackReach() + std::max(0.0f, target.BodyRadius() - kStandardBodyRadius); }

const NewBattleConfig& Unit::newBattleConfig() const { return BattleConfig::Instance()->newBattleConfig; }

// The ice object's active flag is the frozen state itself; a unit without IceRender can't report
// being frozen.
bool Unit::IsFreezing() const {
  engine::GameObject* ice = IceRender.Get();
  return ice && ice->activeSelf();
}

void Unit::SetIsFreezing(bool freezing) {
  if (engine::GameObject* ice = IceRender.Get()) ice->SetActive(freezing);
  if (freezing)
    if (FxController* fx = FxController::Instance()) fx->MakeFreeze(this);
}

// Also refills health to the new maximum, so calling it in mid-fight heals the unit.
void Unit::SetupProps(int hp, int dmg) {
  health = healthMax = hp;
  damage = dmg;
  // Summed as long long and clamped to int, so large health and damage values can't overflow.
  Power = engine::math::SaturateToInt(
      static_cast<long long>(engine::math::RoundToInt(static_cast<double>(GetDefense()) * newBattleConfig().Factory)) + damage + health);
}

float Unit::GetDefense() const { return isRange() ? newBattleConfig().RangeDef : newBattleConfig().MeleeDef; }

// Defence is subtracted first and the bonus multiplies what is left. An enemy takes more for each
// unit in playerUnits: with dmg 20, defence times Factory 5, Bonus 0.1 and 4 heroes, 15 * 1.4 =
// 21. A unit of the player's team keeps a multiplier of 1.
int Unit::GetDamageAfterDefense(int dmg) const {
  const NewBattleConfig& c = newBattleConfig();
  double m = 1;
  if (Team == game::Team::Enemy) {
    UnitManager* manager = UnitManager::Instance();
    size_t heroes = manager ? manager->playerUnits.size() : 0;
    m = 1 + static_cast<double>(c.Bonus) * static_cast<double>(heroes);
  }
  int amount = engine::math::RoundToInt((static_cast<double>(dmg) - static_cast<double>(GetDefense()) * c.Factory) * m);
  return std::max(0, amount);
}

void Unit::ShowNumber(TakeDamageSourceType source, int amount, game::RankType rank) {
  if (TextDamageManager* t = TextDamageManager::instance()) t->TakeDamageUnit(this, TakeDamageSource{source, amount, rank});
}

// The blow's strength is read from the opponent's own damage, so a null opponent means no hit at
// all.
void Unit::TakeMeleeHit(int /*damage*/, Unit* opponent) {
  if (!opponent) return;
  int amount = GetDamageAfterDefense(opponent->damage);
  // The source is the dealer's side, the opposite of this unit's team.
  ShowNumber(Team == game::Team::Player ? TakeDamageSourceType::Enemy : TakeDamageSourceType::Player, amount, opponent->Rank);
  TakeDamage(amount);
}

void Unit::TakeProjectileHit(IBullet* bullet, const engine::Vec3& /*hitPosition*/, const engine::Vec3& projectVelocity) {
  if (!bullet) return;
  if (bullet->IsRainSkill)
    ShowNumber(TakeDamageSourceType::RainSkill, bullet->damage, game::RankType::Common);
  else
    ShowNumber(Team == game::Team::Player ? TakeDamageSourceType::Enemy : TakeDamageSourceType::Player, bullet->damage,
               bullet->RankType);
  int amount = bullet->damage;
  // Only a bullet with an owner is weakened by defence; one without deals its damage in full.
  if (bullet->Owner) amount = GetDamageAfterDefense(amount);
  TakeDamage(amount);
  if (NavmeshMovement* movement = Movement.Get(); movement && IsLive()) {
    // Normalizing a zero vector would give NaN, so a nearly still projectile (speed under about
    // 0.0001) yields a zero direction and no push.
    engine::Vec3 dir = glm::dot(projectVelocity, projectVelocity) > 1e-8f ? glm::normalize(projectVelocity) : engine::Vec3{0, 0, 0};
    // 3 units a second for 0.1 s moves the unit about 0.3 units.
    StartRoutine(movement->Hit(dir, 3));
  }
}

// The damage goes in as given, with no defence taken off. Knockback is only for a unit that
// survives the hit.
void Unit::TakeOctopusHit(const engine::Vec3& hitPosition, int dmg) {
  TakeDamage(dmg);
  if (!IsDead()) {
    if (NavmeshMovement* movement = Movement.Get(); movement && IsLive()) {
      engine::Vec3 d = hitPosition - Position();
      engine::Vec3 dir = glm::dot(d, d) > 1e-8f ? glm::normalize(d) : engine::Vec3{0, 0, 0};
      StartRoutine(movement->Hit(dir, 3));
    }
  }
  ShowNumber(TakeDamageSourceType::OctopusSkill, dmg, game::RankType::Common);
}

// Bomb damage skips defence too, and shows no floating number.
void Unit::TakeBomb(const engine::Vec3& /*explosionPosition*/, int dmg) { TakeDamage(dmg); }

void Unit::TakeDamage(int dmg) {
  // Hits on a dead unit stop here, so the death effects below and the OnTakeDamage event of the
  // killing blow don't repeat.
  if (IsDead()) return;
  if (engine::HighlightEffect* h = highlightEffect.Get()) h->Flash();
  // The subtraction is done in long long, so an extreme damage value is clamped instead of
  // wrapping round to a positive health.
  health = engine::math::SaturateToInt(static_cast<long long>(health) - dmg);
  if (health > 0) {
    if (game::SkinrenderHitDamage* skin = SkinrenderHitDamage.Get()) skin->Hit();
  } else {
    // Overkill is cut to exactly 0, so the bar's rate doesn't go negative.
    health = 0;
    if (IceCrytal* crystal = ice.Get()) crystal->Break();
    if (WhiteBlackComponent* greys = WhiteBlack.Get()) greys->Active();
    // The model sinks into the ground: 2 s later it moves 2 units down over 3 s, slowly at first so
    // the body is seen going under.
    engine::Tween::MoveY(transform(), transform()->position().y - 2, 3).SetDelay(2).SetEase(engine::Ease::InSine);
  }
  DisplayHealth();
  // Raised after health and the bar are up to date, so a listener can call IsDead on the unit to
  // tell a killing blow from a wound.
  OnTakeDamage.Raise(this);
}

void Unit::DisplayHealth() {
  Healthbar* bar = HealthBar.Get();
  if (!bar) return;
  bar->gameObject()->SetActive(true);
  // Cast to float because integer division would give 0 for all but a full bar; a maximum of 0
  // shows an empty bar instead of dividing by it.
  bar->SetRate(healthMax > 0 ? static_cast<float>(health) / static_cast<float>(healthMax) : 0.0f);
}

// The rate is a share of the maximum, not of current health: 0.25 of 200 gives 50, and a unit at
// 180 stops at 200.
void Unit::RegenHealth(float rate) {
  int amount = engine::math::RoundToInt(static_cast<double>(healthMax) * rate);
  health = std::min(healthMax, engine::math::SaturateToInt(static_cast<long long>(health) + amount));
  DisplayHealth();
  if (TextDamageManager* t = TextDamageManager::instance()) t->RegenText(this, amount);
}

// Whatever steers the model is switched off first, the animation, the movement and then its agent,
// so that nothing competes with physics once the ragdoll is thrown.
void Unit::DeadRagdoll(const engine::Vec3& explosionPosition, float force, float upModiffer, float radius) {
  if (AiAnimation* a = Animation.Get()) a->DisableAnimation();
  if (NavmeshMovement* m = Movement.Get()) {
    m->SetEnabled(false);
    if (engine::NavMeshAgent* agent = m->Agent()) agent->SetEnabled(false);
  }
  if (game::Ragdoll* r = Ragdoll.Get()) r->Active(explosionPosition, force, upModiffer, radius);
}

}  // namespace game
