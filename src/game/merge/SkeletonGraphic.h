#pragma once
// A small stand-in for a 2D skeletal animation on the UI: named animations played on tracks, each track
// with a queue of animations to follow, and a skin. An animation moves the graphic's own rectangle (the
// rank ribbon's pop, breathe and shrink) and, through keyed timelines, any of its child "bones": offset
// from their rest place, turn, scale and opacity. A track's play reports when it has completed, and a time
// scale of 0 freezes everything. Nothing allocates while it plays (bones are looked up on first use).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

// How an animation moves the graphic's own rectangle; Still leaves it alone.
enum class RibbonMotion { PopIn, Breathe, Shrink, Still };

// One key of a bone: at `time` seconds the bone sits `offset` from its rest place, turned `angle` degrees
// (about the screen's normal), scaled by `scale` and drawn at `alpha`. Between keys values ease in and out.
struct BoneKey {
  float time = 0;
  engine::Vec2 offset{0, 0};
  float angle = 0;
  engine::Vec2 scale{1, 1};
  float alpha = 1;
};

// The keys of one bone (a child found by name or path), in time order.
struct BoneTimeline {
  std::string bone;
  std::vector<BoneKey> keys;
};

struct SkeletonAnimation {
  SkeletonAnimation() = default;
  SkeletonAnimation(std::string n, float d, RibbonMotion m, std::vector<BoneTimeline> t = {})
      : name(std::move(n)), duration(d), motion(m), timelines(std::move(t)) {}
  std::string name;
  float duration = 0.5f;
  RibbonMotion motion = RibbonMotion::Breathe;
  std::vector<BoneTimeline> timelines;
};

struct SkeletonSkin {
  std::string name;
  engine::Color color = engine::Color::White();
};

class SkeletonGraphic : public engine::Behaviour {
 public:
  static constexpr int TrackCount = 2;
  static constexpr int QueueCapacity = 4;

  std::vector<SkeletonAnimation> animations;
  std::vector<SkeletonSkin> skins;
  std::string skin;
  // Multiplies the time every track advances by; 0 freezes the animation where it is.
  float timeScale = 1;

  // Replaces what the track plays (and its queue). False for an unknown animation or track.
  bool SetAnimation(int track, const std::string& name, bool loop);
  // Plays after what the track plays now (or its last queued entry) ends, `delay` seconds later.
  bool AddAnimation(int track, const std::string& name, bool loop, float delay);
  void SetSkin(const std::string& name);
  // The animation the track plays now; empty when none.
  const std::string& CurrentAnimation(int track) const;
  float TrackTime(int track) const;
  // The track's play has reached its end: a play-once animation ran its whole length with nothing queued
  // after it, or a looping one ran at least once. False for an empty track.
  bool IsComplete(int track) const;
  bool HasAnimation(const std::string& name) const { return Find(name) >= 0; }

  void OnUpdate() override;

 private:
  struct Entry {
    int animation = -1;
    bool loop = false;
    float delay = 0;
  };
  struct Track {
    Entry current;
    float time = 0;
    std::array<Entry, QueueCapacity> queue{};
    int queued = 0;
  };
  // A child the timelines move, with the pose it had when first found.
  struct Bone {
    std::string name;
    engine::Handle<engine::Transform> transform;
    engine::Vec3 restPosition{0};
    engine::Quat restRotation{1, 0, 0, 0};
    engine::Vec3 restScale{1};
    float restAlpha = 1;
  };
  int Find(const std::string& name) const;
  void Apply(const Track& track);
  void ApplyTimeline(const BoneTimeline& timeline, float time);
  Bone* ResolveBone(const std::string& name);
  bool ValidTrack(int track) const { return track >= 0 && track < TrackCount; }
  std::array<Track, TrackCount> tracks{};
  std::vector<Bone> bones_;
};

}  // namespace game
