#pragma once
// A list window without clipping: every row under `content` fades by how much of it lies inside the
// window's rectangle, so rows scroll in and out softly instead of drawing over the frame. Each row needs
// a CanvasGroup. Runs after every update; allocates nothing.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class RectTransform;
}

namespace game {

class ViewportFade : public engine::Behaviour {
 public:
  engine::Handle<engine::RectTransform> content;
  void OnLateUpdate() override;
};

}  // namespace game
