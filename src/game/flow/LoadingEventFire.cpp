/*
 * Relays the overlay's shared OnLoadDone event to this component's own event while it is enabled.
 */
#include "game/flow/LoadingEventFire.h"

#include "game/flow/BettwenLoading.h"

namespace game {

void LoadingEventFire::OnEnable() {
  BettwenLoading::OnLoadDone.Add(this, [this] { OnLoadDone.Raise(); });
}

void LoadingEventFire::OnDisable() { BettwenLoading::OnLoadDone.Remove(this); }

}  // namespace game
