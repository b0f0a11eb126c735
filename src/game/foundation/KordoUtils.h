#pragma once
// Shared helpers: random picks through the shared generator, the nearest item of a list, transform and
// layer copies, steering inside a circle, and whether the pointer went down over the UI this frame.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Transform.h"

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

namespace foundation {

namespace utils_detail {
template <typename T>
engine::Transform* TransformOf(T* item) {
  return item ? item->transform() : nullptr;
}
template <typename T>
engine::Transform* TransformOf(const engine::Handle<T>& item) {
  T* target = item.Get();
  return target ? target->transform() : nullptr;
}
template <typename Func, typename Item>
bool Accepts(const Func& func, const Item& item) {
  if constexpr (std::is_same_v<Func, std::nullptr_t>) {
    return true;
  } else if constexpr (std::is_constructible_v<bool, const Func&>) {
    // std::function or a function pointer: an empty one accepts everything.
    return !static_cast<bool>(func) || func(item);
  } else {
    return func(item);
  }
}
}  // namespace utils_detail

class KordoUtils {
 public:
  // A list item: an int drawn from [0, 1000 * count), divided by 1000 and clamped to the last index.
  // An empty list logs an error and gives a default value.
  template <typename T>
  static T GetRandom(const std::vector<T>& list) {
    if (list.empty()) {
      engine::Log::Error("KordoUtils.GetRandom: the list is empty");
      return T{};
    }
    const int count = static_cast<int>(list.size());
    int index = count <= std::numeric_limits<int>::max() / 1000 ? engine::Random::Range(0, 1000 * count) / 1000
                                                                 : engine::Random::Range(0, count);
    if (index > count - 1) index = count - 1;
    return list[static_cast<size_t>(index)];
  }

  // An array item at an index drawn from [0, length).
  template <typename T, size_t N>
  static T GetRandom(const std::array<T, N>& array) {
    static_assert(N > 0, "GetRandom needs a non-empty array");
    return array[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(N)))];
  }
  template <typename T, size_t N>
  static T GetRandom(const T (&array)[N]) {
    return array[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(N)))];
  }

  // The item of `list` nearest to `position` among those `func` accepts (all when func is absent or an
  // empty std::function). Ties keep the earlier item. An absent or empty list sets result to none; a
  // list in which nothing is accepted leaves result as it was. Items are T* or engine::Handle<T> of
  // objects or components; missing ones are skipped. Allocates nothing.
  template <typename Item, typename Func = std::nullptr_t>
  static void FindNearest(const std::vector<Item>* list, const engine::Vec3& position, Item& result, const Func& func = nullptr) {
    if (!list || list->empty()) {
      result = Item{};
      return;
    }
    float best = std::numeric_limits<float>::infinity();
    for (const Item& item : *list) {
      if (!utils_detail::Accepts(func, item)) continue;
      engine::Transform* t = utils_detail::TransformOf(item);
      if (!t) continue;
      const float distance = glm::distance(t->position(), position);
      if (distance < best) {
        best = distance;
        result = item;
      }
    }
  }
  template <typename Item, typename Func = std::nullptr_t>
  static void FindNearest(const std::vector<Item>& list, const engine::Vec3& position, Item& result, const Func& func = nullptr) {
    FindNearest(&list, position, result, func);
  }

  // Local scale, then world position, then world rotation of target.
  static void SetSameTransform(engine::Transform* t, const engine::Transform* target);
  // The layer of root and every descendant, active or not.
  static void SetLayerAllChildren(engine::GameObject* root, int layer);

  template <typename T>
  static T* TryAddComponent(engine::GameObject* g) {
    if (T* existing = g->GetComponent<T>()) return existing;
    return g->AddComponent<T>();
  }

  // Keeps a mover inside a circle of radius AllowFarDistance around mapCenter: outside it, the outward
  // part of the direction is dropped and the part along the circle kept.
  static engine::Vec3 RoundDirectionInCirlce(const engine::Transform* transform, const engine::Vec3& inputDirection,
                                             float AllowFarDistance, const engine::Vec3& mapCenter);

  // Whether the pointer went down this frame over a screen-space control (the UI event system's hit
  // test): the first touch on an Android device, the primary mouse button elsewhere.
  static bool IsTouchOnUI();
};

}  // namespace foundation
