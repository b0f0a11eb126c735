/*
 * Chooses which part meshes of the base model are visible. Bake sorts the parts into one full list
 * and three lists by kind; Init and Setup then hide everything in the full list and switch on
 * parts from the other three. A part must therefore be in the full list as well, or it stays
 * visible from one hero to the next.
 */
#include "game/merge/HeroBase.h"

#include "engine/Random.h"
#include "engine/animation/AnimationPlayer.h"

namespace game {
namespace {
void SetPart(const engine::Handle<BodyPartComponent>& h, bool active) {
  if (BodyPartComponent* p = h.Get()) p->gameObject()->SetActive(active);
}
// Picks one part of `list` whose animal is in the triple; shows it, or every part of its animal.
void ShowRandomMatching(const std::vector<engine::Handle<BodyPartComponent>>& list, AnimalType t1, AnimalType t2,
                        AnimalType t3, bool allOfChosenAnimal) {
  std::vector<BodyPartComponent*> matching;
  for (auto& h : list) {
    BodyPartComponent* p = h.Get();
    if (p && (p->Animal == t1 || p->Animal == t2 || p->Animal == t3)) matching.push_back(p);
  }
  if (matching.empty()) return;
  // The draw is over parts, not animals, so an animal with two matching parts is twice as likely
  // as one with a single part. The upper bound is exclusive, which keeps the index in range.
  BodyPartComponent* chosen = matching[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(matching.size())))];
  if (!allOfChosenAnimal) {
    chosen->gameObject()->SetActive(true);
    return;
  }
  for (auto& h : list)
    if (BodyPartComponent* p = h.Get(); p && p->Animal == chosen->Animal) p->gameObject()->SetActive(true);
}
}  // namespace

void HeroBase::Init(const BodyPick& bodyPick) {
  for (auto& h : bodyPartComponents) SetPart(h, false);
  for (auto& h : bodies)
    if (h && h->Animal == bodyPick.Body) SetPart(h, true);
  for (auto& h : hands)
    if (h && h->Animal == bodyPick.Hand) SetPart(h, true);
  for (auto& h : legs)
    if (h && h->Animal == bodyPick.Leg) SetPart(h, true);
  // The linked model gets the same pick so both show the same parts; the links must not form a
  // circle, or this would never end.
  if (HeroBase* ice = icebase.Get()) ice->Init(bodyPick);
}

void HeroBase::Setup(AnimalType type1, AnimalType type2, AnimalType type3) {
  for (auto& h : bodyPartComponents) SetPart(h, false);
  // Body, hands and legs are drawn separately, so the preview can mix animals. One body mesh is
  // shown, but all hand or leg parts of the drawn animal, so that limbs made of several meshes are
  // complete.
  ShowRandomMatching(bodies, type1, type2, type3, false);
  ShowRandomMatching(hands, type1, type2, type3, true);
  ShowRandomMatching(legs, type1, type2, type3, true);
}

void HeroBase::Bake() {
  std::vector<BodyPartComponent*> parts;
  gameObject()->GetComponentsInChildren(parts, true);
  for (BodyPartComponent* p : parts) {
    bodyPartComponents.emplace_back(p);
    switch (p->Part) {
      case BodyPart::Body: bodies.emplace_back(p); break;
      case BodyPart::Hand: hands.emplace_back(p); break;
      case BodyPart::Leg: legs.emplace_back(p); break;
    }
  }
}

void SetAnimatorEnabled(engine::GameObject* model, bool enabled) {
  if (!model) return;
  if (auto* player = model->GetComponentInChildren<engine::AnimationPlayer>(true)) player->SetEnabled(enabled);
}

}  // namespace game
