#pragma once
// One battle skill as authored in assets/Skills/<Name>.json: its kind, price in coins, cool-down in
// seconds and icon. Each kind fires its own effect on the battle in Active().
#include "engine/Math.h"
#include "game/data/GameTypes.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {

class Skill {
 public:
  virtual ~Skill() = default;

  std::string name;  // the asset's name, "LavaRain"
  SkillType Type = SkillType::LavaRain;
  int Price = 100;
  int CoolDown = 20;
  std::string Icon;  // sprite drawn on the skill's button
  engine::Color IconColor = engine::Color::White();

  bool IsEnoughCoin() const;
  virtual void Active() = 0;

  // A skill of that kind with the defaults.
  static std::unique_ptr<Skill> Make(SkillType type);
  // Reads one skill asset; throws foundation::ResourceError naming the asset and the field.
  static std::unique_ptr<Skill> FromJson(const std::string& assetName, std::string_view text);
};

class SkillLavaRain : public Skill {
 public:
  void Active() override;
};

// Every living enemy freezes: its ice shell shows and a crystal holds it for 3 s.
class SkillFreeze : public Skill {
 public:
  void Active() override;
};

// Every living hero back to full health, with a heal effect where it stands.
class SkillHealth : public Skill {
 public:
  void Active() override;
};

class SkillOctopus : public Skill {
 public:
  void Active() override;
};

}  // namespace game
