#pragma once
// Before the fight: the level's enemy power beside the power of the heroes placed so far.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace game {

class Hero;

class UiVsPower : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> playerPowerText;
  engine::Handle<engine::Text> enemyPowerText;
  int playerPower = 0;

  void Init(int enemyPower);
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnHeroPlaced(Hero* hero);
};

}  // namespace game
