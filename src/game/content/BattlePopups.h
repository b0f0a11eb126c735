#pragma once
// The battle's two end dialogs, victory and defeat, built on the battle canvas.
namespace engine {
class Transform;
}
namespace game {
class WinPopup;
class LosePopup;
}  // namespace game

namespace content {

struct BattlePopups {
  game::WinPopup* win = nullptr;
  game::LosePopup* lose = nullptr;
};

// Builds both popups, hidden, as full-screen children of `parent` (the battle's UI root).
BattlePopups BuildBattlePopups(engine::Transform* parent);

}  // namespace content
