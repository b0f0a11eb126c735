#pragma once
// Props of the battle: the cage of the animal to be freed, coins, projectiles, the octopus's tentacles,
// the freeze crystal and the lava drops. Each adds its parts under `root` (which keeps its own transform);
// meshes are built once and shared.
#include "engine/GameObject.h"

namespace content {

// A round cage, 1.6 units across. Parts: "Base", "Roof", "Bar1".."Bar8" (separate so each can fly off
// when the cage breaks), "holder" (where the animal stands), "emojiHelp" (a call-for-help bubble) and
// "levelUnlock" with its "unlockLevelText" (a TextMesh).
void BuildCage(engine::GameObject& root);
// A gold coin standing on its edge, facing +Z, 0.6 across, centred on the root.
void BuildCoin(engine::GameObject& root);
// A glowing shot flying along +Z, with "muzzleFx" and "impactFx".
void BuildBulletModel(engine::GameObject& root);
// A small rocket flying along +Z, with a smoke "trail", "muzzleFx" and "impactFx".
void BuildMissileModel(engine::GameObject& root);
// One octopus tentacle about 1 unit long from its base at the root, curling towards -Z at the tip:
// "Seg1" > "Seg2" > "Seg3" > "Seg4", each a child of the one below so a clip can curl them further.
void BuildTentacle(engine::GameObject& root);
// Ice shards encasing a unit about 1.8 units tall: "iceModel" holding "Ice1".."Ice7", and "breakFx".
void BuildIceCrystal(engine::GameObject& root);
// A blob of lava flying along its +Z (it is fired facing its fall), tail behind, with an ember "trail" and
// "impactFx".
void BuildLavaDrop(engine::GameObject& root);

}  // namespace content
