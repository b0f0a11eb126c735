#pragma once
// The opening story of the splash: five pages played on the story's skeleton (the reef at peace, the
// junk monsters, the merge machine, the first hybrid hero, the call to take the reef back), the text
// panel that waits for a tap, and the skip button.
namespace engine {
class Transform;
}
namespace game {
class StoryUI;
}

namespace content {

// Built switched off; the boot shows it on a start whose story has not been seen.
game::StoryUI* BuildStoryScreen(engine::Transform* canvas);

}  // namespace content
