#pragma once
// The leaderboard popup of the home screen.
namespace engine {
class Transform;
}
namespace game {
class RankPopup;
}

namespace content {

void RegisterRankPrefabs();
// Built inactive under the canvas (at once or later, while the scene runs); the leaderboard button shows
// it and the climb starts once it is in.
game::RankPopup* BuildRankPopup(engine::Transform* canvas);

}  // namespace content
