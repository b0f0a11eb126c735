#pragma once
// The battle's skills: every asset of the folder "Skills", one per kind, loaded when the manager is
// created. One per battle scene (the scene's copy is the live one), like the battle's other managers.
#include "engine/Component.h"
#include "engine/Object.h"
#include "game/skills/Skill.h"

#include <map>
#include <memory>
#include <vector>

namespace game {

class SkillManager : public engine::Behaviour {
 public:
  static SkillManager* Instance() { return instance.Get(); }

  std::map<SkillType, Skill*> SkillDic;

  // Two different skills: the first drawn from all, the second from the rest. Fewer when fewer than two
  // are registered (logged).
  std::vector<Skill*> GetTwoRandomSkill() const;
  void Heal();
  void Freeze();

  // Reads assets/Skills. A bad asset is logged and left out; a second asset of one kind is an error of
  // the content and is left out too.
  void Load();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  std::vector<std::unique_ptr<Skill>> owned;
  static inline engine::Handle<SkillManager> instance;
};

}  // namespace game
