/*
 * Turns a tween's progress into an eased fraction and converts eases to and from their names.
 * Evaluate picks one closed formula per ease and keeps no state. ToString and TryParseEase search
 * the same table, so a name written by one is read back by the other.
 */
#include "engine/Ease.h"

#include "engine/Math.h"

#include <cmath>

namespace engine {
namespace {
// The usual overshoot of the back eases: about 10% past the ends.
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas, each touching 1 where it meets the next, since n equals d * d. The constants
// lift each later arc so its dip stays shallower. For t = 0.5 the second arc applies: t becomes
// -0.0455, and 7.5625 * 0.00207 + 0.75 gives about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

struct EaseName {
  Ease ease;
  const char* name;
};
constexpr EaseName kNames[] = {
    {Ease::Linear, "Linear"},       {Ease::InSine, "InSine"},   {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"},   {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InBack, "InBack"},   {Ease::OutBack, "OutBack"},
    {Ease::OutBounce, "OutBounce"}, {Ease::Flash, "Flash"},
};
}  // namespace

float Evaluate(Ease ease, float t) {
  t = math::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * math::Pi * 0.5f);
    case Ease::OutSine: return std::sin(t * math::Pi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(math::Pi * t));
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InBack: return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
    case Ease::OutBack: {
      // InBack mirrored, with u running from -1 to 0. At t = 0.5 the result is about 1.088,
      // already past the end.
      float u = t - 1.0f;
      return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
    }
    case Ease::OutBounce: return OutBounce(t);
    case Ease::Flash: return t - std::sin(2.0f * math::Pi * t) / (2.0f * math::Pi);
  }
  return t;
}

const char* ToString(Ease ease) {
  for (const auto& n : kNames)
    if (n.ease == ease) return n.name;
  // Reached only for a value that has no row in kNames.
  return "Linear";
}

bool TryParseEase(std::string_view name, Ease& out) {
  for (const auto& n : kNames) {
    if (name == n.name) {
      out = n.ease;
      return true;
    }
  }
  return false;
}

}  // namespace engine
