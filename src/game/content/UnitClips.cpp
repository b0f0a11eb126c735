/*
 * Builds six keyframed clips in code, one builder function each, and hands them out as a single
 * set. A builder creates its clip with a name, a length and a loop flag, then chains position or
 * Euler keys onto the track of each joint it moves. In every track the last key falls on the
 * clip's length, so a change of length means moving those keys too. The attack and shoot clips
 * also carry an event.
 */
#include "game/content/UnitClips.h"

#include <memory>

namespace content {
namespace {
using engine::AnimationClip;
using engine::Vec3;

constexpr const char* kModel = "model";
constexpr const char* kBody = "model/Body";
constexpr const char* kHandR = "model/HandR";
constexpr const char* kHandL = "model/HandL";
constexpr const char* kLegR = "model/LegR";
constexpr const char* kLegL = "model/LegL";

// The clip loops, so each track ends on the values it starts with and the wrap shows no jump. Its
// single extreme sits halfway, at 0.8 of 1.6, and the hands mirror each other by opposite signs on
// z.
engine::ClipPtr Idle() {
  auto c = std::make_shared<AnimationClip>("idle", 1.6f, true);
  c->Track(kModel).AddPosition(0, {0, 0, 0}).AddPosition(0.8f, {0, 0.05f, 0}).AddPosition(1.6f, {0, 0, 0});
  c->Track(kHandR).AddEuler(0, {0, 0, 0}).AddEuler(0.8f, {0, 0, 8}).AddEuler(1.6f, {0, 0, 0});
  c->Track(kHandL).AddEuler(0, {0, 0, 0}).AddEuler(0.8f, {0, 0, -8}).AddEuler(1.6f, {0, 0, 0});
  c->Track(kBody).AddEuler(0, {0, 0, 0}).AddEuler(0.8f, {3, 0, 0}).AddEuler(1.6f, {0, 0, 0});
  return c;
}

// One loop is a full stride of two steps. The legs swap between 30 and -30 at the halfway key, and
// each hand swings against the leg on its own side. The figure rises once per step, at 0.15 and
// 0.45, so its track needs five keys where the limbs need three.
engine::ClipPtr Walk() {
  auto c = std::make_shared<AnimationClip>("walk", 0.6f, true);
  c->Track(kModel).AddPosition(0, {0, 0, 0}).AddPosition(0.15f, {0, 0.08f, 0}).AddPosition(0.3f, {0, 0, 0})
      .AddPosition(0.45f, {0, 0.08f, 0}).AddPosition(0.6f, {0, 0, 0});
  c->Track(kLegR).AddEuler(0, {30, 0, 0}).AddEuler(0.3f, {-30, 0, 0}).AddEuler(0.6f, {30, 0, 0});
  c->Track(kLegL).AddEuler(0, {-30, 0, 0}).AddEuler(0.3f, {30, 0, 0}).AddEuler(0.6f, {-30, 0, 0});
  c->Track(kHandR).AddEuler(0, {-25, 0, 0}).AddEuler(0.3f, {25, 0, 0}).AddEuler(0.6f, {-25, 0, 0});
  c->Track(kHandL).AddEuler(0, {25, 0, 0}).AddEuler(0.3f, {-25, 0, 0}).AddEuler(0.6f, {25, 0, 0});
  // The x angle stays at 6 throughout while y swings between -5 and 5 with the stride. Dropping
  // the 6 from one key would add a nod to the walk.
  c->Track(kBody).AddEuler(0, {6, -5, 0}).AddEuler(0.3f, {6, 5, 0}).AddEuler(0.6f, {6, -5, 0});
  return c;
}

// Plays once and brings every joint it moves back to zero at 0.7.
engine::ClipPtr Attack() {
  // Wind up, strike, recover; the blow lands at the strike.
  auto c = std::make_shared<AnimationClip>("attack", 0.7f, false);
  c->Track(kHandR).AddEuler(0, {0, 0, 0}).AddEuler(0.25f, {-130, 0, 20}).AddEuler(0.42f, {50, 0, 0}).AddEuler(0.7f, {0, 0, 0});
  c->Track(kHandL).AddEuler(0, {0, 0, 0}).AddEuler(0.25f, {20, 0, -10}).AddEuler(0.7f, {0, 0, 0});
  c->Track(kBody).AddEuler(0, {0, 0, 0}).AddEuler(0.25f, {-8, 25, 0}).AddEuler(0.42f, {15, -20, 0}).AddEuler(0.7f, {0, 0, 0});
  c->Track(kModel).AddPosition(0, {0, 0, 0}).AddPosition(0.42f, {0, 0, 0.25f}).AddPosition(0.7f, {0, 0, 0});
  c->AddEvent("Hit", 0.6f);
  return c;
}

// Both hands share the same keys, so they rise and kick together. The kick peaks at 0.35 with the
// figure pushed back by 0.12, and the body follows slightly later, at 0.4.
engine::ClipPtr Shoot() {
  auto c = std::make_shared<AnimationClip>("shoot", 0.6f, false);
  c->Track(kHandR).AddEuler(0, {0, 0, 0}).AddEuler(0.25f, {-85, 0, 0}).AddEuler(0.35f, {-70, 0, 0}).AddEuler(0.6f, {0, 0, 0});
  c->Track(kHandL).AddEuler(0, {0, 0, 0}).AddEuler(0.25f, {-85, 0, 0}).AddEuler(0.35f, {-70, 0, 0}).AddEuler(0.6f, {0, 0, 0});
  c->Track(kBody).AddEuler(0, {0, 0, 0}).AddEuler(0.3f, {-6, 0, 0}).AddEuler(0.4f, {8, 0, 0}).AddEuler(0.6f, {0, 0, 0});
  c->Track(kModel).AddPosition(0, {0, 0, 0}).AddPosition(0.35f, {0, 0, -0.12f}).AddPosition(0.6f, {0, 0, 0});
  c->AddEvent("Hit", 0.55f);
  return c;
}

// Unlike the other clips that play once, this one does not return to zero: its last keys are the
// fallen pose, with the figure tipped to -88 degrees about x.
engine::ClipPtr Death() {
  auto c = std::make_shared<AnimationClip>("death", 0.8f, false);
  c->Track(kModel).AddPosition(0, {0, 0, 0}).AddPosition(0.25f, {0, 0.25f, 0}).AddPosition(0.8f, {0, -0.2f, -0.3f});
  c->Track(kModel).AddEuler(0, {0, 0, 0}).AddEuler(0.25f, {-15, 0, 0}).AddEuler(0.8f, {-88, 0, 0});
  c->Track(kHandR).AddEuler(0, {0, 0, 0}).AddEuler(0.8f, {-150, 0, 30});
  c->Track(kHandL).AddEuler(0, {0, 0, 0}).AddEuler(0.8f, {-150, 0, -30});
  c->Track(kLegR).AddEuler(0, {0, 0, 0}).AddEuler(0.8f, {-40, 0, 0});
  c->Track(kLegL).AddEuler(0, {0, 0, 0}).AddEuler(0.8f, {-20, 0, 0});
  return c;
}

engine::ClipPtr Victory() {
  auto c = std::make_shared<AnimationClip>("victory", 0.8f, true);
  c->Track(kModel).AddPosition(0, {0, 0, 0}).AddPosition(0.4f, {0, 0.55f, 0}).AddPosition(0.8f, {0, 0, 0});
  // The halfway key at 180 splits the turn, which fixes its direction. It ends at 359, one degree
  // from the starting 0, so the loop's wrap is barely a step.
  c->Track(kModel).AddEuler(0, {0, 0, 0}).AddEuler(0.4f, {0, 180, 0}).AddEuler(0.8f, {0, 359, 0});
  c->Track(kHandR).AddEuler(0, {0, 0, 150}).AddEuler(0.4f, {0, 0, 170}).AddEuler(0.8f, {0, 0, 150});
  c->Track(kHandL).AddEuler(0, {0, 0, -150}).AddEuler(0.4f, {0, 0, -170}).AddEuler(0.8f, {0, 0, -150});
  c->Track(kLegR).AddEuler(0, {0, 0, 0}).AddEuler(0.4f, {-35, 0, 0}).AddEuler(0.8f, {0, 0, 0});
  c->Track(kLegL).AddEuler(0, {0, 0, 0}).AddEuler(0.4f, {-35, 0, 0}).AddEuler(0.8f, {0, 0, 0});
  return c;
}
}  // namespace

const UnitClipSet& UnitClips() {
  // The initialisers follow the field order of UnitClipSet. All the fields have the same type, so
  // two swapped calls would still compile and units would play the wrong clip.
  static const UnitClipSet clips{Idle(), Walk(), Attack(), Shoot(), Death(), Victory()};
  return clips;
}

}  // namespace content
