#pragma once
// A combatant of a battle, hero or enemy: health, damage, team and rank, the one damage pipeline,
// its health bar and floating numbers, and the static event every hit raises.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/data/GameTypes.h"

namespace engine {
class BehaviorTree;
class Rigidbody;
class Collider;
class GameObject;
class HighlightEffect;
}  // namespace engine

namespace game {

class IBullet;
class NavmeshMovement;
class Healthbar;
class AiAnimation;
class Ragdoll;
class SkinrenderHitDamage;
class WhiteBlackComponent;
class IceCrytal;
class Unit;
struct NewBattleConfig;

enum class TakeDamageSourceType : int { Player = 0, Enemy = 1, RainSkill = 2, OctopusSkill = 3, Regen = 4 };

// One floating number: who dealt it, how much, and the dealer's rank (the colour of a hero's hit).
struct TakeDamageSource {
  TakeDamageSourceType SourceType = TakeDamageSourceType::Player;
  int damageAmount = 0;
  game::RankType RankType = game::RankType::Common;
};

class IDamagable {
 public:
  virtual ~IDamagable() = default;
  virtual void TakeMeleeHit(int damage, Unit* enemy) = 0;
  virtual void TakeBomb(const engine::Vec3& explosion, int damage) = 0;
  virtual void TakeProjectileHit(IBullet* bullet, const engine::Vec3& hitPosition, const engine::Vec3& projectVelocity) = 0;
};

class Unit : public engine::Behaviour, public IDamagable {
 public:
  float delayStartHit = 0.2f;
  engine::Event<> OnStartHit;
  engine::Event<> OnHitImpact;
  float ChaseRadius = 10;
  float AttackRadius = 1.5f;
  static inline engine::Event<Unit*> OnTakeDamage;
  game::Team Team = game::Team::Enemy;
  engine::Handle<engine::BehaviorTree> BehaviorTree;
  engine::Handle<engine::Rigidbody> Rib;
  engine::Handle<game::NavmeshMovement> Movement;
  engine::Handle<engine::Collider> Collider;
  engine::Handle<game::Healthbar> HealthBar;
  engine::Handle<game::AiAnimation> Animation;
  engine::Handle<game::Ragdoll> Ragdoll;
  int healthMax = 10;
  int damage = 1;
  int Power = 0;
  int health = 10;
  engine::Handle<engine::GameObject> IceRender;
  engine::Handle<game::SkinrenderHitDamage> SkinrenderHitDamage;
  game::RankType Rank = game::RankType::Common;
  engine::Handle<engine::HighlightEffect> highlightEffect;
  engine::Handle<game::WhiteBlackComponent> WhiteBlack;
  // The crystal the model carried when the unit was made, if any; death breaks it. The freeze skill's
  // crystals are put on later and run their own time.
  engine::Handle<game::IceCrytal> ice;

  bool isRange() const { return AttackRadius > 5; }
  // The aim point of attacks, distances and effects: one unit above the unit's position.
  engine::Vec3 Position() const;
  // Half the width of the unit's body (its collider), in world units.
  float BodyRadius() const;
  // How far apart this unit and `target` may stand, Position to Position, for a blow to land: the
  // attack radius, plus whatever either body is wider than a standard one, so a big boss is met at its
  // front and not from inside it.
  float ReachTo(const Unit& target) const;
  // The attack radius grown by whatever this body is wider than a standard one: the reach of its blows
  // from its Position, used to find opponents in reach.
  float AttackReach() const;
  bool IsDead() const { return health <= 0; }
  int Damage() const { return damage; }
  int Health() const { return health; }
  int HealthMax() const { return healthMax; }
  bool IsFullHealth() const { return health == healthMax; }
  const NewBattleConfig& newBattleConfig() const;
  bool IsFreezing() const;
  void SetIsFreezing(bool freezing);

  void SetupProps(int hp, int damage);
  float GetDefense() const;
  // Never below 0: a hit weaker than the defence deals nothing instead of healing.
  int GetDamageAfterDefense(int damage) const;

  void TakeMeleeHit(int damage, Unit* opponent) override;
  void TakeBomb(const engine::Vec3& explosionPosition, int damage) override;
  void TakeProjectileHit(IBullet* bullet, const engine::Vec3& hitPosition, const engine::Vec3& projectVelocity) override;
  void TakeOctopusHit(const engine::Vec3& hitPosition, int dmg);
  void TakeDamage(int damage);
  void DisplayHealth();
  void RegenHealth(float rate);
  void DeadRagdoll(const engine::Vec3& explosionPosition, float force, float upModiffer, float radius);

  void OnCreate() override;
  // Makes the attack clips ready to play, so a unit's first blow of a fight allocates nothing.
  void OnStart() override;

 protected:
  virtual void OnAwake() = 0;

 private:
  void ShowNumber(TakeDamageSourceType source, int amount, game::RankType rank);
};

}  // namespace game
