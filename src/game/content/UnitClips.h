#pragma once
// The clips every unit plays: idle, walk, a melee swing and a shot (each with its "Hit" event), death and
// victory. They animate the joints the models are built with: "model" (the whole figure), "model/Body",
// "model/HandR", "model/HandL", "model/LegR", "model/LegL"; a model without some joint skips its track.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipTransition.h"

namespace content {

struct UnitClipSet {
  engine::ClipPtr idle, walk, attack, shoot, death, victory;
};

// Built once and shared by every unit.
const UnitClipSet& UnitClips();

}  // namespace content
