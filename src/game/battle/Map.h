#pragma once
// The battle scene's anchor: where heroes and enemies stand, the power labels, the cage point and the
// skill effect objects. Each new Map publishes itself as Map::Instance().
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PlacePattern;
class LavaRain;
class Octopus;

class Map : public engine::Behaviour {
 public:
  static Map* Instance() { return instance.Get(); }

  engine::Color color = engine::Color::White();
  float width = 10;
  float height = 10;
  int col = 5;
  int row = 10;
  engine::Handle<PlacePattern> playerPlacePattern;
  engine::Handle<PlacePattern> enemyPlacePattern;
  engine::Handle<engine::GameObject> enemySumPower;
  engine::Handle<engine::GameObject> playerSumPower;
  engine::Handle<engine::Transform> cagePoint;
  engine::Handle<game::LavaRain> LavaRain;
  engine::Handle<game::Octopus> Octopus;

  void OnCreate() override { instance = this; }

 private:
  static inline engine::Handle<Map> instance;
};

}  // namespace game
