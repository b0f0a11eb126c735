#pragma once
// How the headless battle plays the skills, as a player would with the real buttons: `none` takes the
// first skill offered (the fight cannot start before a pick) and never fires it; `auto` takes the first
// offered skill too and presses every claimed skill the moment it is ready and can be paid: with coins
// when the balance allows, else with a rewarded video once one is loaded, which it watches to the end.
#include <optional>
#include <string_view>

namespace app {

enum class SkillPolicy { None, Auto };

std::optional<SkillPolicy> ParseSkillPolicy(std::string_view word);

class SkillPlayer {
 public:
  explicit SkillPlayer(SkillPolicy p) : policy(p) {}
  // One frame's presses of the battle scene's skill buttons (and the watching of a video they asked for).
  void Frame();
  // Skills fired so far: each start of a button's cool-down.
  int fired = 0;

 private:
  SkillPolicy policy;
  bool cooling[2] = {false, false};
};

// One frame under `policy` for callers that keep no count (the autoplayer).
void PlaySkills(SkillPolicy policy);

}  // namespace app
