#pragma once
// The fixed rewards of the first levels: entry n-1 gives the two animals offered after winning level n.
#include "game/data/GameTypes.h"
#include "game/foundation/ResourceSingleton.h"

#include <vector>

namespace game {

struct RewardLevelData {
  AnimalType Animal1 = AnimalType::Crab;
  AnimalType Animal2 = AnimalType::Crab;
};

class FixDisplayData : public foundation::ResourceSingleton<FixDisplayData> {
 public:
  static std::string_view AssetName() { return "FixDisplayData"; }
  std::vector<RewardLevelData> levels;
  using ResourceSingleton::Load;  // reads the quick document below, not the engine's Json
  void Load(const engine::JsonValue& json);
  void OnInit() override {}
};

}  // namespace game
