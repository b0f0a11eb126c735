/*
 * Runs the registration step of each content module in turn, so scenes and prefabs can be found by
 * name afterwards.
 */
#include "game/content/GameContent.h"

#include "game/content/AdContent.h"
#include "game/content/ArtGallery.h"
#include "game/content/BattleScene.h"
#include "game/content/ConsentScreens.h"
#include "game/content/EconomyUi.h"
#include "game/content/HeroModels.h"
#include "game/content/MergeScene.h"
#include "game/content/SoundRecipes.h"
#include "game/content/SplashScene.h"
#include "game/foundation/FoundationPrefabs.h"

namespace content {
void RegisterGameContent() {
  foundation::RegisterFoundationPrefabs();
  // Ahead of the battle content, whose own units then replace the plain "Heros/" prefabs made
  // here.
  RegisterHeroPrefabs();
  RegisterEconomyPrefabs();
  RegisterSplashScene();
  RegisterMergeScene();
  RegisterBattleContent();
  RegisterArtGallery();
  RegisterSoundRecipes();
  RegisterConsentScreens();
  RegisterHouseAdCreatives();
}
}  // namespace content
