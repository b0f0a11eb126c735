#pragma once
// A pressable control. onClick runs when the pointer goes down and up again over the button while it is
// interactable (see EventSystem). A button that is not interactable still catches the pointer: a press
// on it does nothing and does not fall through to what lies behind.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"

namespace engine {

class Button : public Behaviour, public IPointerClickHandler {
 public:
  Event<> onClick;
  bool interactable = true;
  // Live, interactable and not inside a group that forbids interaction.
  bool IsInteractable() const;
  // What a click does: raise onClick when interactable.
  void Press();
  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
