#pragma once
// Debug displays: the level's total enemy damage and health (UI texts, every frame), and a label over
// one unit with its damage and health (3D texts, set once). Their texts show only while the player's
// hidden debug switch is on.
#include "engine/Component.h"
#include "engine/Object.h"

#include <string>

namespace engine {
class Text;
class TextMesh;
}  // namespace engine

namespace game {

class Unit;

class UITotalDamageHp : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> damageText;
  engine::Handle<engine::Text> hpText;
  void OnUpdate() override;

 private:
  // A total as last written, so an unchanged one is not formatted again every frame.
  struct Shown {
    int value = 0;
    std::string text;
  };
  static void Show(engine::Text* t, int value, Shown& shown);
  Shown damageShown_, hpShown_;
};

class DebugDamageAndHp : public engine::Behaviour {
 public:
  engine::Handle<engine::TextMesh> damageText;
  engine::Handle<engine::TextMesh> hpText;
  // Puts a "debugDamageHp" label on the unit; nullptr when the asset is missing.
  static DebugDamageAndHp* MakeFollow(Unit* unit);
  void Init(Unit* unit);
  void OnUpdate() override;
};

}  // namespace game
