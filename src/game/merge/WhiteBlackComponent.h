#pragma once
// Grey copies of an animal model's meshes, for cards that are empty. Active() shows the grey look,
// DeActive() the colours again.
#include "engine/Component.h"
#include "engine/Object.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace game {

class WhiteBlackComponent : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::MeshRenderer>> colorSkins;
  std::vector<engine::Handle<engine::MeshRenderer>> whiteBlackSkins;
  bool initAwake = false;

  void Active();
  void DeActive();
  bool IsGrey() const { return grey; }
  bool Baked() const { return baked; }

  void OnCreate() override;
  void OnStart() override;

 private:
  void Bake();
  void Apply();
  bool baked = false;
  bool grey = false;
};

}  // namespace game
