#include "game/flow/BettwenLoading.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "game/ads/MRectUtils.h"

#include <algorithm>

namespace game {

void BettwenLoading::OnCreate() {
  KordoSingleton::OnCreate();
  if (IsDestroyed()) return;
  if (engine::GameObject* g = group.Get()) g->SetActive(false);
  scaler = gameObject()->GetComponent<engine::CanvasScaler>();
}

float BettwenLoading::DisplayedFill() const {
  if (const engine::Image* image = fillImage.Get()) return image->fillAmount;
  return displayed_;
}

engine::CanvasGroup* BettwenLoading::GroupFade() const {
  engine::GameObject* g = group.Get();
  return g ? g->GetComponent<engine::CanvasGroup>() : nullptr;
}

void BettwenLoading::Load(const std::string& name) {
  if (transitioning_) {
    engine::Log::Infof("loading: already on the way to \"{}\"; \"{}\" is ignored", sceneName, name);
    return;
  }
  if (!engine::SceneManager::Get().Find(name)) {
    engine::Log::Errorf("loading: the scene \"{}\" is not available; staying here", name);
    return;
  }
  transitioning_ = true;
  started_ = false;
  displayed_ = 0;
  fillAmount = 0;
  if (engine::Image* image = fillImage.Get()) image->fillAmount = 0;
  sceneName = name;
  engine::GameObject* g = group.Get();
  if (!g) {
    // Nothing to animate in: the transition starts now rather than never.
    engine::Log::Warning("loading: the overlay has no group to show; loading without it");
    OnTweenDone();
    return;
  }
  // Showing it starts its appear animation, which calls OnTweenDone when it ends.
  if (g->activeSelf()) g->SetActive(false);
  g->SetActive(true);
}

void BettwenLoading::OnTweenDone() {
  if (!transitioning_ || started_) return;
  started_ = true;
  StartRoutine(IE_Load());
}

void BettwenLoading::OnUpdate() {
  const float step = engine::Time::deltaTime() * fillSpeed;
  const float shown = std::clamp(fillAmount, DisplayedFill() - step, DisplayedFill() + step);
  displayed_ = shown;
  if (engine::Image* image = fillImage.Get()) image->fillAmount = shown;
}

engine::Routine BettwenLoading::IE_Load() {
  // The MREC only when one is loaded: a request for one that is not would show it later, anywhere.
  bool mrecShown = false;
  if (Ads::HasInstance() && Ads::IsMrectLoaded && adsPlactRect && scaler) {
    const engine::Vec2 pos = MRectUtils::UpdateAdsPos(*adsPlactRect.Get(), *scaler.Get());
    Ads::Instance()->ShowMRect(pos);
    mrecShown = true;
  }

  std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::Get().LoadSceneAsync(sceneName);
  if (op) {
    op->allowSceneActivation = false;
    // The scene comes in as soon as the bar is full, so the held moment and the fade play over it and
    // its first frames stay hidden.
    while (!op->isDone() && engine::SceneManager::Get().IsLoading()) {
      fillAmount = op->progress() >= 0.9f ? 1.0f : op->progress();
      if (DisplayedFill() > 0.99f) op->allowSceneActivation = true;
      co_await engine::Wait::NextFrame();
    }
    const float hold = engine::Random::Range(0.5f, 1.0f);
    co_await engine::Wait::Seconds(hold);
    op->allowSceneActivation = true;
  } else {
    engine::Log::Errorf("loading: \"{}\" could not be started", sceneName);
  }

  if (mrecShown && Ads::HasInstance()) Ads::Instance()->HideMRect();
  if (engine::CanvasGroup* fade = GroupFade()) {
    engine::TweenHandle out = engine::Tween::Fade(fade, 0, 0.5f);
    co_await engine::Wait::ForTween(out);
  }
  if (engine::GameObject* g = group.Get()) g->SetActive(false);
  if (engine::CanvasGroup* fade = GroupFade()) fade->alpha = 1;
  transitioning_ = false;
  OnLoadDone.Raise();
}

}  // namespace game
