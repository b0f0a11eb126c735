#pragma once
// The loading overlay between the home screen and the battle. Load(name) shows the overlay; when its
// appear animation ends (it calls OnTweenDone) the transition runs: the MREC goes up over the overlay,
// the scene loads with its activation held while the bar fills and comes in once the bar is full, the
// new screen is held for 0.5 to 1 s of game time, the MREC comes down, the overlay fades out over 0.5 s
// and OnLoadDone is raised.
// The overlay lives on across loads, so the end of the transition plays over the new scene.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/foundation/KordoSingleton.h"

#include <memory>
#include <string>

namespace engine {
class AsyncOperation;
class CanvasGroup;
class CanvasScaler;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class BettwenLoading : public foundation::KordoSingleton<BettwenLoading> {
 public:
  // Raised once a transition has ended: the overlay is gone and the new scene is playing.
  static inline engine::Event<> OnLoadDone;

  std::string sceneName;
  engine::Handle<engine::Image> fillImage;
  float fillSpeed = 3;
  engine::Handle<engine::GameObject> group;
  engine::Handle<engine::RectTransform> adsPlactRect;
  engine::Handle<engine::CanvasScaler> scaler;
  float fillAmount = 0;

  // Starts a transition to `sceneName`. Ignored (with a log line) while one is under way, and refused
  // with an error for a scene the game does not have.
  void Load(const std::string& sceneName);
  // The end of the overlay's appear animation: starts the transition routine.
  void OnTweenDone();
  // From Load until OnLoadDone.
  bool IsTransitioning() const { return transitioning_; }
  // The bar as drawn: the fill image's amount (fillAmount itself when there is no image).
  float DisplayedFill() const;

  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Routine IE_Load();
  engine::CanvasGroup* GroupFade() const;
  bool transitioning_ = false;
  bool started_ = false;
  float displayed_ = 0;
};

}  // namespace game
