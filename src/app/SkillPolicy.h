#pragma once
// How the headless battle plays the skills, as a player would with the real buttons: `none` takes the
// first skill offered (the fight cannot start before a pick) and never fires it; `auto` takes the first
// offered skill too and presses every claimed skill the moment it is ready, which pays with coins when the
// balance allows and with a rewarded video otherwise.
#include <optional>
#include <string_view>

namespace app {

enum class SkillPolicy { None, Auto };

std::optional<SkillPolicy> ParseSkillPolicy(std::string_view word);
// One frame's presses of the battle scene's skill buttons under `policy`; how many skills they fired.
int PlaySkills(SkillPolicy policy);

}  // namespace app
