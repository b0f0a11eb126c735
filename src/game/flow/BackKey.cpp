/*
 * Turns an Escape press into a single step back, working out the open dialog from the live scene
 * each time instead of keeping a list of dialogs. Back asks TopCloseButton, which walks the roots
 * depth first, and runs onBack only when that finds nothing.
 */
#include "game/flow/BackKey.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "game/flow/BettwenLoading.h"

#include <vector>

namespace game {
namespace {
void Collect(engine::GameObject* g, engine::Button*& last) {
  // An inactive object ends the walk for its whole subtree, so a hidden dialog's close button is
  // never picked.
  if (!g || g->IsDestroyed() || !g->activeSelf()) return;
  if (g->name() == "closeButton")
    if (auto* b = g->GetComponent<engine::Button>(); b && b->IsInteractable()) last = b;
  for (engine::Transform* child : g->transform()->children()) Collect(child->gameObject(), last);
}
}  // namespace

engine::Button* BackKey::TopCloseButton() {
  std::vector<engine::GameObject*> roots;
  engine::World::Get().CollectRoots(roots);
  engine::Button* last = nullptr;
  for (engine::GameObject* r : roots) Collect(r, last);
  return last;
}

void BackKey::Back() {
  // Behind the loading overlay the screen is on its way out (or not in yet): back means nothing.
  if (BettwenLoading::HasInstance() && BettwenLoading::Instance()->IsTransitioning()) return;
  if (engine::Button* close = TopCloseButton()) {
    close->Press();
    return;
  }
  if (onBack) onBack();
}

void BackKey::OnUpdate() {
  if (engine::Input::GetKeyDown(engine::Input::KeyEscape)) Back();
}

}  // namespace game
