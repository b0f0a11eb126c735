#pragma once
// Authoring operations on the body-pick table: showing a pick's model for review, laying out every part
// combination of a triple, rebuilding the table's 35 triples and naming the picks that have a dedicated
// model. None of them runs in the game flow.
#include "game/data/DataManager.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class MergeStoreComponent;

class BodyPickTools {
 public:
  // Applies the pick to the first base model in the scene, or makes "Heros/" + ID for a dedicated one.
  static engine::GameObject* Show(const BodyPick& pick);
  // Makes "Heros/BaseHero" showing the pick.
  static engine::GameObject* ShowBase(const BodyPick& pick);
  // Every body/hand/leg combination of the pick's distinct animals, in a row along X (2 units apart).
  static std::vector<engine::GameObject*> showAllBase(const BodyPick& pick);

  // Replaces the table by the 35 sorted triples, every other member at its default.
  static void AddManualHero(DataManager& data);
  // Gives each pick the name of the dedicated model whose authored animals match its triple.
  // Returns how many names were given.
  static int AutoCheckHeroId(DataManager& data, const std::vector<const MergeStoreComponent*>& stores);
  // The stores on the registered "Heros/" models.
  static int AutoCheckHeroId(DataManager& data);
  static void ShowAllFromBase(const DataManager& data);
  static void ShowAllFromManual(const DataManager& data);
};

}  // namespace game
