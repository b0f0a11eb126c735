#include "game/content/GameContent.h"

#include "game/content/BattleScene.h"
#include "game/content/HeroModels.h"
#include "game/foundation/FoundationPrefabs.h"

namespace content {
void RegisterGameContent() {
  foundation::RegisterFoundationPrefabs();
  RegisterHeroPrefabs();
  RegisterBattleContent();
}
}  // namespace content
