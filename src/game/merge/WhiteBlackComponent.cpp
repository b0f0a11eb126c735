/*
 * Makes a hidden grey twin for each colour mesh and switches between the two sets. Baking happens
 * once, in OnCreate when initAwake is set and otherwise in OnStart, after unused skins are
 * dropped. Active and DeActive may be called before that: they just record the wish in grey, and
 * Bake ends with Apply to carry it out.
 */
#include "game/merge/WhiteBlackComponent.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/DataManager.h"

namespace game {

void WhiteBlackComponent::OnCreate() {
  if (initAwake) Bake();
}

void WhiteBlackComponent::OnStart() {
  if (initAwake) return;
  // Walks backwards because erase shifts the later elements down; going forwards would skip the
  // one after each erased skin.
  for (size_t i = colorSkins.size(); i-- > 0;) {
    engine::MeshRenderer* skin = colorSkins[i].Get();
    if (!skin || !skin->gameObject()->activeSelf()) colorSkins.erase(colorSkins.begin() + static_cast<long>(i));
  }
  Bake();
}

void WhiteBlackComponent::Bake() {
  // Both lists share their indices, so a missing skin leaves a null at its place instead of
  // shortening the list.
  whiteBlackSkins.assign(colorSkins.size(), nullptr);
  const bool greyShader = !DataManager::Instance()->whiteBlackShader.empty();
  for (size_t i = 0; i < colorSkins.size(); ++i) {
    engine::MeshRenderer* skin = colorSkins[i].Get();
    if (!skin) continue;
    engine::Transform* source = skin->transform();
    // The copy is a sibling of the source, under the same parent, so the local position, rotation
    // and scale can be taken over unchanged.
    engine::GameObject* copy = engine::GameObject::Create(skin->name() + " - black white", source->parent());
    copy->SetLayer(skin->gameObject()->layer());
    copy->transform()->SetLocalPosition(source->localPosition());
    copy->transform()->SetLocalRotation(source->localRotation());
    copy->transform()->SetLocalScale(source->localScale());
    auto* r = copy->AddComponent<engine::MeshRenderer>();
    r->mesh = skin->mesh;
    r->material = skin->material;
    r->material.grey = greyShader;
    r->castShadow = skin->castShadow;
    r->shadowRadius = skin->shadowRadius;
    copy->SetActive(false);
    whiteBlackSkins[i] = r;
  }
  baked = true;
  Apply();
}

void WhiteBlackComponent::Active() {
  grey = true;
  Apply();
}

void WhiteBlackComponent::DeActive() {
  grey = false;
  Apply();
}

void WhiteBlackComponent::Apply() {
  if (!baked) return;  // the look is applied once the copies exist
  for (size_t i = 0; i < colorSkins.size() && i < whiteBlackSkins.size(); ++i) {
    engine::MeshRenderer* colour = colorSkins[i].Get();
    engine::MeshRenderer* greyCopy = whiteBlackSkins[i].Get();
    // A mesh on this component's own object stays in colour, since deactivating that object would
    // also hide everything beneath it.
    if (!colour || !greyCopy || colour->gameObject() == gameObject()) continue;
    colour->gameObject()->SetActive(!grey);
    greyCopy->gameObject()->SetActive(grey);
  }
}

}  // namespace game
