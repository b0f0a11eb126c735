#pragma once
// The age screen of the splash: the picker on a card in the upper half, the MREC's place below it.
namespace engine {
class CanvasScaler;
class Transform;
}  // namespace engine
namespace game {
class UISelectAge;
}

namespace content {

// Built switched off; the boot shows it.
game::UISelectAge* BuildAgeScreen(engine::Transform* canvas, engine::CanvasScaler* scaler);

}  // namespace content
