/*
 * Forwards creation, lookup and activation to the World, which does the real work.
 */
#include "engine/GameObject.h"

#include "engine/RectTransform.h"
#include "engine/World.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent, bool ui) {
  return World::Get().CreateObject(std::move(name), parent, ui);
}

GameObject* GameObject::Find(std::string_view name) { return World::Get().FindByName(name); }

GameObject::~GameObject() = default;


void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  World::Get().OnActiveChanged(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The back pointers are set and the component is stored before the World hears of it, so its
  // handling finds a component that can reach its object.
  c->gameObject_ = this;
  c->transform_ = transform_;
  components_.push_back(std::move(component));
  World::Get().OnComponentAttached(c);
}

}  // namespace engine
