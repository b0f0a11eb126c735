#pragma once
// A small stand-in for a 2D skeletal animation on the UI: named animations played on tracks, each track
// with a queue of animations to follow, and a skin. It drives its own rectangle's scale and its image's
// colour, which is all the rank ribbon needs. Nothing allocates while it plays.
#include "engine/Component.h"
#include "engine/Math.h"

#include <array>
#include <string>
#include <vector>

namespace game {

// How an animation moves the ribbon.
enum class RibbonMotion { PopIn, Breathe, Shrink };

struct SkeletonAnimation {
  std::string name;
  float duration = 0.5f;
  RibbonMotion motion = RibbonMotion::Breathe;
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

  // Replaces what the track plays (and its queue). False for an unknown animation or track.
  bool SetAnimation(int track, const std::string& name, bool loop);
  // Plays after what the track plays now (or its last queued entry) ends, `delay` seconds later.
  bool AddAnimation(int track, const std::string& name, bool loop, float delay);
  void SetSkin(const std::string& name);
  // The animation the track plays now; empty when none.
  const std::string& CurrentAnimation(int track) const;
  float TrackTime(int track) const;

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
  int Find(const std::string& name) const;
  void Apply(const Track& track);
  bool ValidTrack(int track) const { return track >= 0 && track < TrackCount; }
  std::array<Track, TrackCount> tracks{};
};

}  // namespace game
