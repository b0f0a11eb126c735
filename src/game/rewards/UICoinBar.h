#pragma once
// The coin counter: a text that always shows the player's balance, rewritten on every change.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace game {

class UICoinBar : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> coinText;

  void OnCreate() override { Refresh(); }
  void OnEnable() override;
  void OnDisable() override;
  void Refresh();
};

}  // namespace game
