/*
 * Lets a scene object hold an animal model, show its unlock state and break apart into physics
 * ribs.
 */
#pragma once
// The cage beside the enemies holding the animal a victory frees.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "game/data/GameTypes.h"

#include <vector>

namespace engine {
class Rigidbody;
class TextMesh;
class Transform;
class GameObject;
}  // namespace engine

namespace game {

class Cage : public engine::Behaviour {
 public:
  // When unset, the model goes under the cage's own transform.
  engine::Handle<engine::Transform> holder;
  std::vector<engine::Handle<engine::Rigidbody>> ribs;
  engine::Handle<engine::GameObject> emojiHelp;
  engine::Handle<engine::GameObject> levelUnlock;
  engine::Handle<engine::TextMesh> unlockLevelText;
  // Raised by Break once the ribs are pushed and before the model is detached.
  engine::Event<> OnBreak;
  engine::Handle<engine::Transform> model;

  void Init(AnimalType type, bool isUI);
  void SetupInGame(bool unlock, int unlockLevel);
  void Break();

  void OnCreate() override;
  void OnDisable() override;
};

}  // namespace game
