/*
 * Fills a reward tile from an animal type: Init builds the model, asks the profile whether to show
 * the badge and writes the label. ActiveNew and ShowX2 then change the badge or label alone,
 * leaving the model as it is.
 */
#include "game/rewards/UIRewardAnimal.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "game/data/Profile.h"
#include "game/foundation/GameUtil.h"
#include "game/foundation/Layers.h"
#include "game/merge/HeroCreator.h"

#include <exception>
#include <string>

namespace game {

void UIRewardAnimal::Init(AnimalType animalType) {
  type = animalType;
  // A tile shown again replaces its model rather than stacking a second one.
  if (engine::Transform* old = model.Get()) engine::Destroy(old->gameObject());
  if (engine::Transform* h = holder.Get()) {
    // A model that cannot be created is logged, and the tile still gets its badge and label.
    try {
      engine::Transform* m = HeroCreator::CreateAnimal(animalType, h, true);
      model = m;
      if (m) foundation::GameUtil::SetLayer(m->gameObject(), foundation::Layers::UI);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("UIRewardAnimal: ") + e.what());
    }
  }
  if (engine::GameObject* g = newIcon.Get()) g->SetActive(Profile::Instance()->isNewAnimal(animalType));
  if (engine::Text* t = nameText.Get()) t->text = "+1 " + foundation::GameUtil::GetLocalizationAnimal(animalType);
}

void UIRewardAnimal::ActiveNew() {
  if (engine::GameObject* g = newIcon.Get()) g->SetActive(true);
}

void UIRewardAnimal::ShowX2() {
  // Relies on the type kept by Init, so Init has to come first.
  if (engine::Text* t = nameText.Get()) t->text = "+2 " + foundation::GameUtil::GetLocalizationAnimal(type);
}

}  // namespace game
