#pragma once
// The bubbly merge machine of the home screen, facing -Z (towards a camera in front of it).
//
//   root
//     Base               pedestal, control panel, side tanks and the funnel (opaque)
//     Glass              the see-through tank walls and the low wall round the turntable
//     mergeCenterPoint   the turntable that spins during a merge; turned 90 degrees about Y so that its
//                        local Z runs across the screen from left to right
//       Slot1..Slot3     at local Z -1.5, 0, +1.5: pulling a slot's local Z to 0 draws it to the centre.
//                        A slot's origin is 1 unit above its pad's top, where a model lands by default.
//         Pad            the landing pad
//         placeFx        the landing puff
//     mergingFx, spawnHeroFx, sparkFx, Bubbles1, Bubbles2
#include "engine/GameObject.h"

namespace content {

// The screen has two machines: a sea-green one for animals and a royal purple one for heroes.
enum class MergeMachineStyle { Animals, Heroes };

inline constexpr float kMergeSlotSpacing = 1.5f;
// Height of the slot pads' tops above the root.
inline constexpr float kMergePadTop = 1.2f;
// How far the new hero's slot bobs down after a merge.
inline constexpr float kMergeBobDepth = 0.5f;

void BuildMergeMachine(engine::GameObject& root, MergeMachineStyle style = MergeMachineStyle::Animals);

}  // namespace content
