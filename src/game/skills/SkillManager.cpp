/*
 * Loads the skill assets into a table with one skill per kind, and hands them out or fires them
 * from there. The table holds plain pointers while owned keeps the objects alive, so the two must
 * change together.
 */
#include "game/skills/SkillManager.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/foundation/ResourceSingleton.h"

namespace game {

void SkillManager::OnCreate() {
  instance = this;
  Load();
}

void SkillManager::OnDestroy() {
  // A newer manager may already have registered itself, and its entry must survive the end of this
  // one.
  if (instance.Get() == this) instance.Reset();
}

void SkillManager::Load() {
  // Both are emptied together; skill pointers handed out before a reload are dead afterwards.
  SkillDic.clear();
  owned.clear();
  for (const std::string& path : engine::Resources::ListTexts("Skills")) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) continue;
    std::unique_ptr<Skill> skill;
    try {
      skill = Skill::FromJson(path, *text);
    } catch (const foundation::ResourceError&) {
      engine::Log::Error("SkillManager: the skill asset " + path + " cannot be read and is left out");
      continue;
    }
    if (SkillDic.count(skill->Type)) {
      engine::Log::Error("SkillManager: " + path + " is a second " + ToString(skill->Type) + " skill and is left out");
      continue;
    }
    SkillDic[skill->Type] = skill.get();
    // Moving the owner does not move the skill, so the pointer just stored stays valid.
    owned.push_back(std::move(skill));
  }
  if (SkillDic.size() < 2) engine::Log::Error("SkillManager: fewer than two skills in \"Skills\"; the skill pick needs two");
}

std::vector<Skill*> SkillManager::GetTwoRandomSkill() const {
  std::vector<Skill*> all;
  for (auto& [type, skill] : SkillDic) all.push_back(skill);
  std::vector<Skill*> out;
  for (int i = 0; i < 2 && !all.empty(); ++i) {
    size_t pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(all.size())));
    out.push_back(all[pick]);
    // Removing the pick keeps the second draw different: with four skills, it chooses among three.
    all.erase(all.begin() + static_cast<long>(pick));
  }
  return out;
}

void SkillManager::Heal() {
  if (auto it = SkillDic.find(SkillType::Health); it != SkillDic.end()) it->second->Active();
}

void SkillManager::Freeze() {
  if (auto it = SkillDic.find(SkillType::Freeze); it != SkillDic.end()) it->second->Active();
}

}  // namespace game
