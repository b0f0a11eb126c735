#pragma once
// The home screen "Merge" (build index 1), built in code: the two merge machines, the camera shots,
// the card areas and buttons, the new-hero panel and the reward offer.
namespace content {

inline constexpr int kMergeSceneIndex = 1;

// Registers the card prefabs and the scene.
void RegisterMergeScene();
// Builds the scene's objects into the active scene (the scene's builder).
void BuildMergeScene();

}  // namespace content
