#pragma once
// Registers the foundation's prefabs with the engine: "Debug3DText". Call once after Engine::Init.
namespace foundation {
void RegisterFoundationPrefabs();
}
