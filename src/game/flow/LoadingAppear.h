#pragma once
// The loading overlay's appear animation: each time the overlay is shown its content fades in and
// settles from slightly larger, and at the end BettwenLoading::OnTweenDone starts the transition. It
// also keeps the bar's shine and its percent label in step with the bar, and
// lets the dots after "Loading" come and go.
#include "engine/Component.h"
#include "engine/Object.h"

#include <string>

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
  // "Loading" with dots that come and go while the overlay is up.
  engine::Handle<engine::Text> label;
  std::string labelText;

  void OnEnable() override;
  void OnUpdate() override;

 private:
  int shownPercent_ = -1;
  int shownDots_ = -1;
};

}  // namespace game
