/*
 * Turns a press on the slot into one downward impulse; without a rigidbody the press does nothing.
 */
#include "game/merge/Place.h"

#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void Place::OnCreate() { rb = GetComponent<engine::Rigidbody>(); }

void Place::OnPointerPress() {
  if (engine::Rigidbody* body = rb.Get()) body->AddForce({0, -5, 0}, engine::ForceMode::Impulse);
}

}  // namespace game
