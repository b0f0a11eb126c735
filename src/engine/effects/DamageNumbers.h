#pragma once
// Floating numbers over the battle: each popup shows a short text in a colour at a world point, rises
// and fades over its lifetime, and is then recycled. One component is one look (hits, heals); popups live
// in a fixed pool made when the component is created, so spawning and updating never allocate.
// The renderer draws Popups() as camera-facing text; nothing else reads them.
#include "engine/Component.h"
#include "engine/Math.h"

#include <span>
#include <string_view>
#include <vector>

namespace engine {

struct DamagePopup {
  static constexpr int kTextCapacity = 24;  // bytes, the terminating zero included
  char text[kTextCapacity] = {};
  Color color = Color::White();  // alpha already faded
  Vec3 origin{0, 0, 0};          // where it was spawned
  Vec3 position{0, 0, 0};        // where it is drawn now
  float scale = 1.0f;
  float age = 0;
  float lifetime = 1.0f;

  std::string_view Text() const { return text; }
};

struct DamagePopupStyle {
  float lifetime = 1.0f;      // seconds of game time
  float riseDistance = 1.0f;  // world units risen over the lifetime, quickly at first
  float fadeStart = 0.5f;     // share of the lifetime after which it fades out
  float scale = 1.0f;
};

class DamageNumbers : public Behaviour {
 public:
  DamagePopupStyle style;
  int capacity = 64;  // read when the component is created

  // Shows a number (or a text, cut to fit) at a world point; `scale` multiplies the style's scale.
  // With the pool full, the oldest popup is reused.
  void Spawn(int number, const Color& color, const Vec3& point, float scale = 1.0f);
  void Spawn(std::string_view text, const Color& color, const Vec3& point, float scale = 1.0f);

  // The popups showing now, in no particular order.
  std::span<const DamagePopup> Popups() const { return {pool_.data(), static_cast<size_t>(count_)}; }
  int ActiveCount() const { return count_; }
  int PoolSize() const { return static_cast<int>(pool_.size()); }
  void Clear() { count_ = 0; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void MakePool();
  DamagePopup& Take();
  void Place(DamagePopup& p) const;

  std::vector<DamagePopup> pool_;  // sized once in OnCreate
  std::vector<Color> baseColors_;  // the colour each popup was spawned with, by slot
  int count_ = 0;
};

}  // namespace engine
