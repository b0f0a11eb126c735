/*
 * Turns a pointer click into onClick, provided the button can be used at that moment.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const { return interactable && IsLive() && CanvasGroup::InteractableAt(transform()); }

void Button::Press() {
  if (IsInteractable()) onClick.Raise();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace engine
