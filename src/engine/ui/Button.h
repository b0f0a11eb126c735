#pragma once
// A pressable control. onClick runs when the pointer goes down and up again over the button.
#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

class Button : public Behaviour {
 public:
  Event<> onClick;
  bool interactable = true;
  // Interactable and not inside a group that forbids interaction.
  bool IsInteractable() const;
  // What a click does: raise onClick when interactable.
  void Press();
};

class Slider : public Behaviour {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool interactable = true;
  Event<float> onValueChanged;
  void SetValue(float v);
  float normalizedValue() const;
};

}  // namespace engine
