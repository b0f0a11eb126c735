#pragma once
// The sound every scene carries: its background music, and the click of every button.
namespace engine {
class GameObject;
}

namespace content {

// A "BackgroundMusic" object that loops one of the background tracks.
engine::GameObject* AddBackgroundMusic();
// Gives every button in the tree (inactive ones included) the click sound, once.
void AddClickSounds(engine::GameObject* root);

}  // namespace content
