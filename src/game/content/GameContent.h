#pragma once
// Registers the game's scenes and prefabs with the engine. Call once after Engine::Init.
namespace content {
void RegisterGameContent();
}
