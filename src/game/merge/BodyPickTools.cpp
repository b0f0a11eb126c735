/*
 * Puts hero models into the scene for viewing and maintains the pick table held by DataManager.
 * The table work has an order: AddManualHero rebuilds the rows, AutoCheckHeroId then writes model
 * names into them, and the two ShowAll calls choose their rows by FromBase. Models come from Make,
 * which logs a missing prefab and returns null. Models made for viewing stay in the scene, while
 * those AutoCheckHeroId loads for itself are destroyed before it returns.
 */
#include "game/merge/BodyPickTools.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/merge/HeroBase.h"
#include "game/merge/HeroType.h"
#include "game/merge/MergeStoreComponent.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

engine::GameObject* Make(const std::string& path) {
  const engine::Prefab* prefab = engine::Resources::LoadPrefab(path);
  if (!prefab) {
    engine::Log::Errorf("no model \"{}\"", path);
    return nullptr;
  }
  return engine::Instantiate(*prefab);
}

}  // namespace

engine::GameObject* BodyPickTools::Show(const BodyPick& pick) {
  if (pick.ID.empty()) {
    HeroBase* base = engine::FindObjectOfType<HeroBase>();
    if (!base) {
      engine::Log::Error("no base hero in the scene to show the pick on");
      return nullptr;
    }
    // The base model already in the scene is changed in place, so showing another pick replaces
    // the last one and adds no object.
    base->Init(pick);
    return base->gameObject();
  }
  return Make("Heros/" + pick.ID);
}

engine::GameObject* BodyPickTools::ShowBase(const BodyPick& pick) {
  engine::GameObject* model = Make("Heros/BaseHero");
  if (!model) return nullptr;
  if (HeroBase* base = model->GetComponentInChildren<HeroBase>(true)) base->Init(pick);
  return model;
}

std::vector<engine::GameObject*> BodyPickTools::showAllBase(const BodyPick& pick) {
  std::vector<AnimalType> animals;
  // Repeated animals are dropped first, so n distinct ones give n * n * n models: one gives 1, two
  // give 8, three give 27, the last of them at X = 2 * 26 = 52.
  for (AnimalType a : {pick.Type1, pick.Type2, pick.Type3})
    if (std::find(animals.begin(), animals.end(), a) == animals.end()) animals.push_back(a);
  std::vector<engine::GameObject*> made;
  int n = 0;
  for (AnimalType body : animals) {
    for (AnimalType hand : animals) {
      for (AnimalType leg : animals) {
        BodyPick combination = pick;
        combination.Body = body;
        combination.Hand = hand;
        combination.Leg = leg;
        combination.ID.clear();
        engine::GameObject* model = Make("Heros/BaseHero");
        // Every round loads the same prefab, so a failed load ends the run; the caller still gets
        // the models made so far.
        if (!model) return made;
        HeroBase* base = model->GetComponentInChildren<HeroBase>(true);
        if (base) {
          base->Init(combination);
          // Moving the parent carries along whatever hangs beside the base; a base without a
          // parent is moved itself.
          engine::Transform* holder = base->transform()->parent() ? base->transform()->parent() : base->transform();
          holder->SetPosition({2.0f * static_cast<float>(n), 0, 0});
        }
        made.push_back(model);
        ++n;
      }
    }
  }
  return made;
}

void BodyPickTools::AddManualHero(DataManager& data) {
  // Names from an earlier AutoCheckHeroId go with the old rows, so it has to run again afterwards.
  data.bodyPicks.clear();
  std::vector<HeroType> kept;
  for (AnimalType i : kAllAnimals) {
    for (AnimalType j : kAllAnimals) {
      for (AnimalType k : kAllAnimals) {
        // The constructor sorts the three animals, so every ordering of a triple compares equal
        // here, and Equals ignores the random ID. The first ordering met is the one kept.
        HeroType hero(i, j, k);
        engine::Log::Info(std::string(ToString(i)) + ToString(j) + ToString(k));
        bool known = std::any_of(kept.begin(), kept.end(), [&](const HeroType& h) { return h.Equals(hero); });
        if (!known) kept.push_back(hero);
      }
    }
  }
  for (const HeroType& hero : kept) {
    BodyPick pick;
    pick.Type1 = hero.Type1();
    pick.Type2 = hero.Type2();
    pick.Type3 = hero.Type3();
    data.bodyPicks.push_back(pick);
  }
}

int BodyPickTools::AutoCheckHeroId(DataManager& data, const std::vector<const MergeStoreComponent*>& stores) {
  std::vector<const MergeStoreComponent*> unique;
  for (const MergeStoreComponent* store : stores) {
    if (!store) continue;
    // Of stores that compare equal the first in the list wins; both names are logged so the clash
    // can be traced to its models.
    auto same = std::find_if(unique.begin(), unique.end(), [&](const MergeStoreComponent* u) { return u->Equals(*store); });
    if (same != unique.end()) {
      engine::Log::Error((*same)->name());
      engine::Log::Error(store->name());
      continue;
    }
    unique.push_back(store);
  }
  engine::Log::Info("Uniquied Stores: " + std::to_string(unique.size()));
  int count = 0;
  for (BodyPick& pick : data.bodyPicks) {
    for (const MergeStoreComponent* store : unique) {
      // Compared position by position, so a store must hold its animals in the same order as the
      // pick. A pick without a match keeps the ID it had.
      if (store->Type1 == pick.Type1 && store->Type2 == pick.Type2 && store->Type3 == pick.Type3) {
        pick.ID = store->name();
        ++count;
        engine::Log::Info(std::to_string(count) + " " + store->name());
      }
    }
  }
  return count;
}

int BodyPickTools::AutoCheckHeroId(DataManager& data) {
  std::vector<engine::GameObject*> made;
  std::vector<const MergeStoreComponent*> stores;
  for (const std::string& path : engine::Resources::PrefabPaths()) {
    if (path.rfind("Heros/", 0) != 0) continue;
    engine::GameObject* model = Make(path);
    if (!model) continue;
    made.push_back(model);
    // A store is named after its model asset.
    if (auto* store = model->GetComponentInChildren<MergeStoreComponent>(true)) {
      // Drops the 6 characters of "Heros/", so "Heros/BaseHero" becomes "BaseHero". This must
      // precede the matching, which copies the name into pick.ID; Show puts the folder back in
      // front.
      store->gameObject()->SetName(path.substr(6));
      stores.push_back(store);
    }
  }
  int count = AutoCheckHeroId(data, stores);
  // The stores point into these models, so they can go only after the matching is done.
  for (engine::GameObject* g : made) engine::World::Get().DestroyImmediate(g);
  return count;
}

void BodyPickTools::ShowAllFromBase(const DataManager& data) {
  for (const BodyPick& pick : data.bodyPicks)
    if (pick.FromBase()) ShowBase(pick);
}

void BodyPickTools::ShowAllFromManual(const DataManager& data) {
  for (const BodyPick& pick : data.bodyPicks)
    if (!pick.FromBase()) Show(pick);
}

}  // namespace game
