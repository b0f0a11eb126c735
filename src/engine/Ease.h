#pragma once
// Easing curves for tweens: map a tween's progress t in [0, 1] to the fraction of the way covered.
// Back eases leave [0, 1] on purpose (they pull back or overshoot); every ease gives 0 at 0 and 1 at 1.
//
// Flash: f(t) = t - sin(2*pi*t) / (2*pi). A smooth in-out ramp: it starts and stops with zero speed,
// passes the middle at twice the linear speed and is symmetric (f(1 - t) = 1 - f(t)), so a yoyo of it
// looks the same both ways. f(0.25) = 0.0908, f(0.5) = 0.5, f(0.75) = 0.9092.
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InBack,
  OutBack,
  OutBounce,
  Flash,
};

// The eased value of progress t; t is clamped to [0, 1] first.
float Evaluate(Ease ease, float t);

// Names as written in data files: "Linear", "InSine", ..., "OutBounce", "Flash".
const char* ToString(Ease ease);
// Reads a name written by ToString (case-sensitive); false and `out` untouched when it is unknown.
bool TryParseEase(std::string_view name, Ease& out);

}  // namespace engine
