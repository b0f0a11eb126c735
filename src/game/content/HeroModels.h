#pragma once
// The models of the sea animals and of the heroes bred from them, built from low-poly shapes.
// The base hero carries every animal's body, hands and legs as separate part objects (BodyPartComponent);
// HeroBase shows the three that a body pick names. Dedicated heroes are whole models of their own.
#include "engine/GameObject.h"
#include "game/data/GameTypes.h"

#include <string>
#include <vector>

namespace content {

// Adds the base hero's parts (every animal, all hidden but Crab) and a HeroBase that knows them.
void BuildBaseHeroModel(engine::GameObject& root);
// A dedicated hero by model name ("3cavoi_muc_cua", "3camap", "3calongden"); false for an unknown name.
bool BuildDedicatedHeroModel(engine::GameObject& root, const std::string& modelName);
// Either of the two above, by the name a body pick gives ("BaseHero" for the base model).
bool BuildHeroModel(engine::GameObject& root, const std::string& modelName);
// An animal as itself (the merge items and the caged animals).
void BuildAnimalModel(engine::GameObject& root, game::AnimalType animal);

// The dedicated model names the configuration may use.
const std::vector<std::string>& DedicatedHeroModels();

// Registers "MergeItems/<animal>", "HeroUIItems/BaseHero" and "HeroUIItems/<dedicated>".
void RegisterHeroPrefabs();

}  // namespace content
