#pragma once
// Physical coins: a pool of coins with rigid bodies that, once they land on the ground, add their worth
// to the pending victory reward; and a gather that spins the lying coins and sweeps them to a point.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <vector>

namespace engine {
class Rigidbody;
struct Prefab;
}  // namespace engine

namespace game {

class Coin : public engine::Behaviour {
 public:
  engine::Handle<engine::Rigidbody> Rib;
  bool collectedGround = false;
  // The worth of one physical coin.
  static int Value();

  void OnCreate() override;
  void OnEnable() override { collectedGround = false; }
  void OnCollisionEnter(const engine::Collision& collision) override;
};

class CoinManager : public engine::Behaviour {
 public:
  static inline engine::Handle<CoinManager> Instance;
  const engine::Prefab* coinTemplate = nullptr;
  int initedAmount = 20;
  std::vector<engine::Handle<Coin>> coins;
  engine::Handle<engine::Transform> coinPoint;

  void OnCreate() override;
  // The first free coin, activated; a new one when every coin is out.
  Coin* getCoin();
  void CollectAllCoin();

 private:
  Coin* MakeCoin();
  engine::Routine IE_CollectAll();
};

}  // namespace game
