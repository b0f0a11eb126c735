#pragma once
// Every sound the game plays, synthesised from short recipes of our own, and the looping background
// tracks. Registered with the engine's clip registry under the names the game plays; a clip's samples
// are made the first time a real audio back end plays it.
#include <string>
#include <vector>

namespace content {

// Registers every clip's name and recipe (cheap: nothing is synthesised here).
void RegisterSoundRecipes();
// Names of the one-shot sounds the recipes make.
const std::vector<std::string>& SoundEffectNames();
// Names of the looping background tracks (the background music picks one).
const std::vector<std::string>& BackgroundMusicNames();

}  // namespace content
