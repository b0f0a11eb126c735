#pragma once
// Every sound the game plays, synthesised at start from short recipes of our own, and the looping
// background tracks. Registered with the engine's clip registry under the names the game plays.
#include <string>
#include <vector>

namespace content {

// Synthesises and registers every clip (a few hundred milliseconds of work, once).
void RegisterSoundRecipes();
// Names of the one-shot sounds the recipes make.
const std::vector<std::string>& SoundEffectNames();
// Names of the looping background tracks (the background music picks one).
const std::vector<std::string>& BackgroundMusicNames();

}  // namespace content
