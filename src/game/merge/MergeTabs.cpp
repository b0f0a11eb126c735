/*
 * Turns the three models swallowed by a merge machine into one new hero. Both tabs subscribe to
 * their machine's completion event at creation, read what the models stand for, take the
 * ingredients out of the profile and pass the result to the screen through AddHero. The tabs
 * differ in their source: animal types come straight from the models, hero records from the cards
 * linked to them.
 */
#include "game/merge/MergeTabs.h"

#include "engine/Log.h"
#include "game/data/Profile.h"
#include "game/merge/HeroCreator.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeMachine.h"
#include "game/merge/MergeSceneUI.h"
#include "game/merge/MergeServices.h"
#include "game/merge/UIHeroItem.h"

#include <vector>

namespace game {

void MergeAnimalTab::OnCreate() {
  // Remembers which machine was subscribed to, so OnDestroy unsubscribes from that same one even
  // if the machine field has been reassigned since.
  listened = machine;
  if (MergeMachine* m = machine.Get()) m->OnMergeComplete.Add(this, [this] { OnMergeComplete(); });
}

void MergeAnimalTab::OnDestroy() {
  if (MergeMachine* m = listened.Get()) m->OnMergeComplete.Remove(this);
}

void MergeAnimalTab::OnMergeComplete() {
  MergeMachine* m = machine.Get();
  if (!m) return;
  std::vector<AnimalType> types;
  // Items that are not animal models, or no longer exist, are skipped, so the count below covers
  // usable ingredients only.
  for (auto& i : m->items)
    if (auto* animal = dynamic_cast<MergeAnimalItem*>(i.Get())) types.push_back(animal->Type());
  if (types.size() < 3) {
    engine::Log::Errorf("animal merge: {} animals in the machine, three are needed", types.size());
    return;
  }
  Profile* profile = Profile::Instance();
  if (profile->RosterFull()) {
    // The animals stay the player's: no hero could be added for them.
    engine::Log::Warningf("animal merge refused: the roster is full ({} heroes); merge heroes to make room", kMaxHeroes);
    return;
  }
  HeroType newHero = HeroCreator::CreateHeroData(types[0], types[1], types[2]);
  // Removes one animal per model, so a type used twice is removed twice: Crab, Crab and another
  // animal cost two Crabs. This runs only after the count and roster checks, so a refused merge
  // costs nothing.
  for (int i = 0; i < 3; ++i) profile->RemoveAnimal(types[static_cast<size_t>(i)]);
  profile->RequestSave();
  if (MergeSceneUI* screen = Owner()) screen->AddHero(newHero);
  mergeservices::PlaySound("merge_success.");
}

void MergeHeroTab::OnCreate() {
  listened = machine;
  if (MergeMachine* m = machine.Get()) m->OnMergeComplete.Add(this, [this] { OnMergeComplete(); });
}

void MergeHeroTab::OnDestroy() {
  if (MergeMachine* m = listened.Get()) m->OnMergeComplete.Remove(this);
}

void MergeHeroTab::OnMergeComplete() {
  MergeMachine* m = machine.Get();
  if (!m) return;
  std::vector<HeroType> heroes;
  for (auto& i : m->items) {
    auto* model = dynamic_cast<MergeHeroItem*>(i.Get());
    UIHeroItem* card = model ? model->UIHeroItem.Get() : nullptr;
    // A model whose card is gone or has no hero record cannot be an ingredient and is left out of
    // the count.
    if (!card || !card->Type) continue;
    card->isMerged = true;
    // Stores a copy of the record, so the new hero can still be computed from all three after they
    // have left the profile.
    heroes.push_back(*card->Type);
  }
  if (heroes.size() < 3) {
    engine::Log::Errorf("hero merge: {} heroes in the machine, three are needed", heroes.size());
    return;
  }
  Profile* profile = Profile::Instance();
  // No roster check is needed here, unlike for animals: three heroes leave before one is added.
  for (const HeroType& h : heroes) profile->RemoveHero(h);
  HeroType newHero = HeroCreator::CreateHeroData(heroes[0], heroes[1], heroes[2]);
  if (MergeSceneUI* screen = Owner()) screen->AddHero(newHero);
  mergeservices::PlaySound("upgrade_hero");
}

}  // namespace game
