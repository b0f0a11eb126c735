/*
 * Builds one portrait rig per animal and keeps its model spinning. At start the manager copies the
 * template rig for every animal type and calls Init on the copy, which loads the model into the
 * holder and points the camera at that animal's texture.
 */
#include "game/merge/RenderController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "game/foundation/GameUtil.h"
#include "game/foundation/Layers.h"

namespace game {

void RenderController::Init(AnimalType type) {
  std::string path = std::string("MergeItems/") + ToString(type);
  const engine::Prefab* prefab = engine::Resources::LoadPrefab(path);
  if (!prefab) {
    engine::Log::Errorf("portrait: no model \"{}\"", path);
  } else if (engine::Transform* h = holder.Get()) {
    engine::GameObject* model = engine::Instantiate(*prefab, h);
    model->transform()->SetLocalPosition({0, 0, 0});
    foundation::GameUtil::SetLayer(model, foundation::Layers::RENDER_TEXTURE);
  }
  // Set even when the model failed to load, so the rig then films an empty holder into the right
  // texture.
  if (engine::Camera* camera = mCamera.Get()) camera->targetTexture = std::string("ItemRenderTextures/") + ToString(type);
}

void RenderController::OnLateUpdate() {
  engine::Transform* h = holder.Get();
  if (!h) return;
  // Scaling by frame time keeps the spin independent of frame rate: at the default 45 degrees per
  // second a full turn takes 8 seconds.
  h->SetLocalEulerAngles(h->localEulerAngles() + rotateAngle * engine::Time::deltaTime());
}

void RenderManager::OnStart() {
  RenderController* templ = renderControllerTemplate.Get();
  if (!templ) return;
  int i = 0;
  for (AnimalType type : kAllAnimals) {
    engine::GameObject* copy = engine::Instantiate(templ->gameObject(), transform());
    copy->SetActive(true);
    copy->SetName(std::string("RenderController_") + ToString(type));
    // Rigs stand 10 units apart along negative x, which keeps the models from overlapping: the
    // first is at 0, the third at -20.
    copy->transform()->SetLocalPosition({-10.0f * static_cast<float>(i), 0, 0});
    if (auto* rig = copy->GetComponent<RenderController>()) rig->Init(type);
    ++i;
  }
}

}  // namespace game
