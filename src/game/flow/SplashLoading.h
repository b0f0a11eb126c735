#pragma once
// The boot: counts the start, loads the home scene behind the splash with its activation held while the
// bar fills, plays the opening story until it has been seen once, shows the age screen on the first two
// starts (after a wait that gives its MREC time to load), shows one full-screen ad (the app-open ad on
// a player's first starts, else the "first_loading" interstitial when one is ready), lets the home scene
// in behind a second loading overlay that fades out over it, and asks for the banner. The splash object
// lives on across the load to finish that fade, then switches itself off for good.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <memory>
#include <string>

namespace engine {
class AsyncOperation;
class CanvasGroup;
class GameObject;
class Image;
}  // namespace engine

namespace game {

class StoryUI;
class UISelectAge;

class SplashLoading : public engine::Behaviour {
 public:
  static constexpr float kOverlayFadeSeconds = 0.3f;
  static constexpr float kAdSeconds = 1;

  std::string sceneName;
  engine::Handle<engine::Image> fillImage;
  float fillSpeed = 3;
  engine::Handle<UISelectAge> uiSelectAge;
  bool activeAgeUI = false;
  float fillAmount = 0;
  float waitMRectTimeOut = 0;
  engine::Handle<engine::GameObject> loading2;
  engine::Handle<engine::GameObject> splash;
  engine::Handle<StoryUI> storyUI;
  bool isProcessing = false;
  engine::Handle<engine::CanvasGroup> loading2Group;

  // The bar as drawn, 0..1.
  float DisplayedFill() const;
  // The home scene's load; empty before the routine starts it or when it could not.
  const std::shared_ptr<engine::AsyncOperation>& Operation() const { return operation_; }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Routine IE_Loading();
  void ShowFullScreenAd();
  std::shared_ptr<engine::AsyncOperation> operation_;
};

}  // namespace game
