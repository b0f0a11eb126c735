#pragma once
// A strip under the home screen's top bar that tells the player their progress cannot be saved (the
// store is read-only, or could not be opened); built only then.
namespace engine {
class Transform;
}

namespace content {

void BuildSaveNotice(engine::Transform* canvas);

}  // namespace content
