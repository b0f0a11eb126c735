#pragma once
// The loading overlay's appear animation: each time the overlay is shown its content fades in and
// settles from slightly larger, and at the end BettwenLoading::OnTweenDone starts the transition. It
// also keeps the bar's shine and its percent label in step with the bar.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class LoadingAppear : public engine::Behaviour {
 public:
  engine::Handle<engine::CanvasGroup> content;
  float duration = 0.3f;
  float startScale = 1.06f;
  engine::Handle<engine::Image> fill;
  engine::Handle<engine::Text> percentText;
  // Drawn over the fill, filled as far.
  engine::Handle<engine::Image> shine;

  void OnEnable() override;
  void OnUpdate() override;

 private:
  int shownPercent_ = -1;
};

}  // namespace game
