#pragma once
// The settings popup of the home screen.
namespace engine {
class Transform;
}
namespace game {
class SettingPopup;
}

namespace content {

// Built inactive under the canvas (at once or later, while the scene runs); the settings button shows it.
game::SettingPopup* BuildSettingPopup(engine::Transform* canvas);

}  // namespace content
