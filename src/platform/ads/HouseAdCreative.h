#pragma once
// What a house ad shows. The services know nothing about the game: the game hands in its creatives
// (a title, a line, colours and a builder that puts some of its own art on the ad), and the services
// take them in turn.
#include "engine/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace platform {

struct HouseAdCreative {
  std::string title = "Your ad here";
  std::string tagline;
  std::string callToAction = "PLAY NOW";
  engine::Color background = engine::Color::FromHex(0x1f6fa8);
  engine::Color accent = engine::Color::FromHex(0xffc93c);
  // Builds the picture under `picture`, a UI rectangle of the given size (canvas units); may be empty.
  std::function<void(engine::Transform* picture, engine::Vec2 size)> buildPicture;
};

class HouseAdCreatives {
 public:
  static void Set(std::vector<HouseAdCreative> creatives);
  // The next creative in turn (a plain one when none was set).
  static const HouseAdCreative& Next();
  static bool Empty();
};

}  // namespace platform
