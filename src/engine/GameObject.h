#pragma once
// A scene object: a name, a layer, an active flag, one transform and an ordered list of components.
// Objects are owned by the World; code refers to them through Handle<GameObject> across frames.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class RectTransform;
struct Prefab;

class GameObject : public Object {
 public:
  // Makes an object in the active scene (or under `parent`). With ui=true its transform is a RectTransform.
  static GameObject* Create(std::string name, Transform* parent = nullptr, bool ui = false);
  static GameObject* CreateUI(std::string name, Transform* parent = nullptr) { return Create(std::move(name), parent, true); }
  // First object with this name that is active in the hierarchy, in scene order.
  static GameObject* Find(std::string_view name);

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  // The transform as a RectTransform, for an object made under a canvas (else nullptr).
  RectTransform* rectTransform() const { return rectTransform_; }

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // The prefab this object was instantiated from, if any (lets a scene template be copied).
  const Prefab* sourcePrefab() const { return sourcePrefab_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    raw->frameHooks_ = Component::FrameHooksOf<T>();
    Attach(std::move(owned));
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->IsDestroyed()) continue;
      if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
  // Depth first in hierarchy order, this object first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  GameObject() = default;
  void Attach(std::unique_ptr<Component> component);

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  RectTransform* rectTransform_ = nullptr;  // transform_ when it is one
  const Prefab* sourcePrefab_ = nullptr;
  std::string tag_;
  int layer_ = 0;
  int sceneId_ = 0;       // for roots: the scene that holds it (-1: the persistent set)
  int worldIndex_ = -1;   // position in the world's object list
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pendingEnable_ = false;  // inside an activation, waiting for its OnEnable pass
  bool underConstruction_ = false;
};

template <typename T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && !underConstruction_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* c : transform_->children()) {
    GameObject* g = c->gameObject();
    if (g->IsDestroyed()) continue;
    if (!includeInactive && !g->activeSelf()) continue;
    if (T* t = g->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeSelf_) return;
  GetComponents<T>(out);
  for (Transform* c : transform_->children()) {
    GameObject* g = c->gameObject();
    if (g->IsDestroyed()) continue;
    g->GetComponentsInChildren<T>(out, includeInactive);
  }
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent()) {
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace engine
