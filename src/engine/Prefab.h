#pragma once
// A prefab is a named builder: Instantiate makes a root object named "<name>(Clone)" and lets the builder
// fill it with components and children before anything is activated.
#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
  bool ui = false;  // the root gets a RectTransform
};

}  // namespace engine
