/*
 * Deactivates the whole object, not just its text, once the routine's wait is over.
 */
#include "game/foundation/Debug3DText.h"

#include "engine/GameObject.h"

namespace foundation {

void Debug3DText::OnStart() { StartRoutine(IE_Hide()); }

engine::Routine Debug3DText::IE_Hide() {
  co_await engine::Wait::Seconds(ShowDuration);
  gameObject()->SetActive(false);
}

}  // namespace foundation
