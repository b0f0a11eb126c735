/*
 * Replaces the reward list from the document, keeping file order because an entry's position
 * decides its level; a missing or unknown animal fails the load.
 */
#include "game/data/FixDisplayData.h"

#include "game/data/ConfigJson.h"

namespace game {

void FixDisplayData::Load(const engine::JsonValue& json) {
  const config::Where root{"FixDisplayData", ""};
  levels.clear();
  const engine::JsonValue& list = config::Array(json, root, "levels");
  for (size_t i = 0; i < list.Size(); ++i) {
    config::Where w = root.At("levels").At(i);
    levels.push_back({config::Animal(list[i], w, "Animal1"), config::Animal(list[i], w, "Animal2")});
  }
}

}  // namespace game
