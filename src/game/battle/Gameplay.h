#pragma once
// The battle scene's state machine: it sets the battle up (slots, the wave: new, or the lost one
// again), and its four states do the work of preparation, the fight and the two final outcomes.
#include "engine/Object.h"
#include "game/battle/Level.h"
#include "game/data/GameTypes.h"
#include "game/foundation/KordoStateMachine.h"

#include <memory>

namespace engine {
class Text;
}

namespace game {

class SlotManager;

class Gameplay : public foundation::KordoStateMachine<GameplayStateKey, Gameplay> {
 public:
  static constexpr const char* LastLevelLoseKey = "LastLevelLose";
  static constexpr const char* EnimiesOldLevelKey = "EnimiesOldLevel";

  static Gameplay* Instance() { return instance.Get(); }

  battle::Level* Level() const { return level.get(); }
  void SetLevel(std::unique_ptr<battle::Level> l) { level = std::move(l); }
  engine::Handle<engine::Text> textLevel;
  engine::Handle<game::SlotManager> SlotManager;
  bool IsShowFirstCollapseBanner = false;

  static bool IsLastLeveLost();
  static void SetIsLastLeveLost(bool lost);

  void LoadNewLevel();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  // The saved wave of a lost battle, or false when there is none or it cannot be used.
  bool LoadOldLevel();
  std::unique_ptr<battle::Level> level;
  bool pausedAudio = false;  // the sound switch was off when the battle began
  static inline engine::Handle<Gameplay> instance;
};

}  // namespace game
