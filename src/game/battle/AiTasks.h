#pragma once
// The leaves of the units' behaviour trees: conditions that look at the battle and the unit's
// surroundings, and actions that move, attack, freeze, celebrate or die.
#include "engine/Object.h"
#include "engine/ai/Task.h"
#include "game/battle/AI.h"

#include <array>
#include <vector>

namespace engine {
class Collider;
}

namespace game {

class AiAction : public engine::Task {
 public:
  engine::Handle<AI> mOwner;
  void OnAwake() override;
};

class AiConditional : public engine::Conditional {
 public:
  engine::Handle<AI> mOwner;
  void OnAwake() override;
};

// Chooses the nearest living opponent among the colliders of the opposing side within a radius.
class AiSelectOpponent : public AiConditional {
 public:
  std::array<engine::Collider*, 100> colliders{};
  std::vector<AI*> aiEnimies;  // reused; reserved once
  engine::Handle<AI> duelAi;
  void OnAwake() override;

 protected:
  // Fills aiEnimies with the living AIs within `radius` of the owner; false when no collider was found.
  bool Collect(AI* owner, float radius);
};

class AiCheckChase : public AiSelectOpponent {
 public:
  void OnStart() override;
  engine::TaskStatus OnUpdate() override;
};

class AiCheckDuel : public AiSelectOpponent {
 public:
  engine::TaskStatus OnUpdate() override;
};

class AiCheckDead : public AiConditional {
 public:
  engine::TaskStatus OnUpdate() override;
};

class AiCheckGameplaying : public AiConditional {
 public:
  engine::TaskStatus OnUpdate() override;
};

class AiCheckWin : public AiConditional {
 public:
  engine::TaskStatus OnUpdate() override;
};

class AiIsFreezing : public AiConditional {
 public:
  engine::TaskStatus OnUpdate() override;
};

class AiAttackRate : public AiAction {
 public:
  AiAttackRate() = default;
  AiAttackRate(float min, float max) : minDuration(min), maxDuration(max) {}
  float time = 0;
  float minDuration = 1;
  float maxDuration = 1;
  float betweenAttackDuration = 0;
  void OnStart() override;
  engine::TaskStatus OnUpdate() override;
};

class AiSeek : public AiAction {
 public:
  static constexpr float forwardMoveDistance = 9;
  // A new destination is set only once the point to head for has moved this share of the distance to
  // the target (at least replanMinDistance) from the last one, or the agent has no path.
  static constexpr float replanShare = 0.1f;
  static constexpr float replanMinDistance = 0.1f;
  void OnStart() override;
  engine::TaskStatus OnUpdate() override;
  void OnEnd() override;

 private:
  engine::Vec3 requested{0, 0, 0};  // the point last headed for
  engine::Handle<AI> requestedFor;   // and the target it was for
  bool hasRequest = false;
};

class AiMeleAttack : public AiAction {
 public:
  bool hitted = false;
  static constexpr std::array<const char*, 2> soundNames = {"meleeAttack0", "meleeAttack1"};
  static constexpr std::array<const char*, 2> soundEndNames = {"meleeAttackFinish0", "meleeAttackFinish1"};
  static inline const std::array<const char*, 2>* attackSounds = nullptr;
  void OnStart() override;
  engine::TaskStatus OnUpdate() override;

 private:
  void OnHitTarget();
  void OnAnimationEnd();
};

class AiShoot : public AiAction {
 public:
  bool shooted = false;
  void OnStart() override;
  engine::TaskStatus OnUpdate() override;

 private:
  void OnHitTarget();
  void OnAnimationEnd();
};

class AiFreeze : public AiAction {
 public:
  static constexpr float freezeDuration = 3;
  float time = 0;
  void OnStart() override;
  engine::TaskStatus OnUpdate() override;
  void OnEnd() override;
};

class AiIdle : public AiAction {
 public:
  static constexpr float idleDuraiton = 1;
  float time = 0;
  void OnStart() override;
  engine::TaskStatus OnUpdate() override;
};

class AiMoveToPosition : public AiAction {
 public:
  void OnStart() override;
};

class AiDead : public AiAction {
 public:
  void OnStart() override;
};

class AiWin : public AiAction {
 public:
  void OnStart() override;
  engine::TaskStatus OnUpdate() override { return engine::TaskStatus::Running; }
};

}  // namespace game
