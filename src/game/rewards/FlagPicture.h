#pragma once
// Country flags drawn from plain shapes (stripes, bars, discs, stars) under an image, so every flag of
// the leaderboard needs no picture file. Icons are "flag_" + the country's code in lower case.
#include <string_view>

namespace engine {
class Image;
}

namespace game {

// Replaces the image's children with the flag's shapes; false (and no shapes) for an unknown icon.
bool PaintFlag(engine::Image& frame, std::string_view icon);
bool IsKnownFlag(std::string_view icon);

}  // namespace game
