/*
 * Ties the prefab path to a builder that adds a text mesh and the component that later hides the
 * object.
 */
#include "game/foundation/FoundationPrefabs.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/TextMesh.h"
#include "game/foundation/Debug3DText.h"

namespace foundation {

void RegisterFoundationPrefabs() {
  engine::Resources::RegisterPrefab(Debug3DText::kPrefabPath, [](engine::GameObject& root) {
    root.AddComponent<engine::TextMesh>();
    root.AddComponent<Debug3DText>();
  });
}

}  // namespace foundation
