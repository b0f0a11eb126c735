#include "game/flow/Loading.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "game/ads/AppOpenAdsManager.h"

#include <algorithm>

namespace game {

void Loading::OnCreate() {
  if (engine::Image* image = fillImage.Get()) image->fillAmount = 0;
}

void Loading::OnStart() { StartRoutine(IE_Load()); }

void Loading::OnUpdate() {
  engine::Image* image = fillImage.Get();
  if (!image) return;
  const float step = engine::Time::deltaTime() * fillSpeed;
  image->fillAmount = std::clamp(fillAmount, image->fillAmount - step, image->fillAmount + step);
}

engine::Routine Loading::IE_Load() {
  std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::Get().LoadSceneAsync(sceneName);
  if (!op) {
    engine::Log::Errorf("Loading: the scene \"{}\" is not available", sceneName);
    co_return;
  }
  op->allowSceneActivation = false;
  while (true) {
    fillAmount = op->progress() >= 0.9f ? 1.0f : op->progress();
    const float shown = fillImage ? fillImage->fillAmount : fillAmount;
    if (shown > 0.99f) {
      // This object goes with its scene when the next one comes in, so the ad is asked for now, as the
      // scene is let in.
      op->allowSceneActivation = true;
      AppOpenAdsManager::Instance()->ShowAppOpenAd();
      co_return;
    }
    co_await engine::Wait::NextFrame();
  }
}

}  // namespace game
