/*
 * Runs the boot as one routine, IE_Loading, next to a per-frame fill. The routine writes the bar's
 * target into fillAmount, OnUpdate moves the drawn bar towards it, and the routine in turn waits
 * on what is drawn. The loaded scene is held back by allowSceneActivation until the story, the age
 * screen and the ad step are behind. Handles are read again after waits, as the objects behind
 * them can go away in between.
 */
#include "game/flow/SplashLoading.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "game/ads/AppOpenAdsManager.h"
#include "game/ads/BannerManager.h"
#include "game/data/Profile.h"
#include "game/flow/StoryUI.h"
#include "game/flow/UISelectAge.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {
bool StoryComplete() { return Profile::Instance()->UserData().IsStoryComplete; }

void SetShown(engine::GameObject* g, bool shown) {
  if (g) g->SetActive(shown);
}
}  // namespace

float SplashLoading::DisplayedFill() const {
  const engine::Image* bar = fillImage.Get();
  return bar ? bar->fillAmount : 0;
}

void SplashLoading::OnCreate() {
  if (engine::GameObject* overlay = loading2.Get()) loading2Group = overlay->GetComponent<engine::CanvasGroup>();
  engine::KeepAcrossLoads(gameObject());
}

void SplashLoading::OnStart() {
  if (engine::Image* bar = fillImage.Get()) bar->fillAmount = 0;
  SetShown(loading2.Get(), false);
  if (UISelectAge* age = uiSelectAge.Get()) age->gameObject()->SetActive(false);
  Profile* profile = Profile::Instance();
  // Counted before the routine starts, so its OpenCount() <= 2 test already includes this start.
  profile->SetOpenCount(profile->OpenCount() + 1);
  StartRoutine(IE_Loading());
}

void SplashLoading::OnUpdate() {
  if (!isProcessing) return;
  engine::Image* bar = fillImage.Get();
  if (!bar) return;
  const float step = engine::Time::deltaTime() * fillSpeed;
  // Moves the bar by at most one step either way and lands exactly on the target. With deltaTime
  // 0.02 and fillSpeed 3 the step is 0.06: a bar at 0.50 with target 0.90 is clamped to 0.44..0.56
  // and goes to 0.56.
  bar->fillAmount = std::clamp(fillAmount, bar->fillAmount - step, bar->fillAmount + step);
}

engine::Routine SplashLoading::IE_Loading() {
  isProcessing = true;
  engine::Log::Info("Start Loading");
  operation_ = engine::SceneManager::Get().LoadSceneAsync(sceneName);
  // The routine ends here, so neither the story, the ad nor the banner request follows a load that
  // could not start.
  if (!operation_) {
    engine::Log::Errorf("splash: cannot load the home scene \"{}\"; staying here", sceneName);
    co_return;
  }
  operation_->allowSceneActivation = false;
  while (!operation_->isDone() && DisplayedFill() < 1) {
    fillAmount = operation_->progress();
    // With activation held, 0.9 is taken as loaded: progress 0.45 sets the target to 0.45, while
    // 0.9 sets it to 1 and lets the bar run full.
    if (operation_->progress() >= 0.9f) {
      fillAmount = 1;
      engine::Log::Info("Progress done");
    }
    co_await engine::Wait::NextFrame();
    engine::Log::Info(fmt::format("Progress: {}", operation_->progress()));
  }
  co_await engine::Wait::Until([this] { return DisplayedFill() > 0.99f; });

  // The story, until it has been seen (or skipped) once.
  if (StoryComplete()) {
    if (StoryUI* story = storyUI.Get()) story->gameObject()->SetActive(false);
  } else {
    if (StoryUI* story = storyUI.Get()) {
      story->gameObject()->SetActive(true);
      // Started on the story's own component and not awaited. The wait below watches the
      // completion flag instead, so a skip ends it in the middle of a page.
      story->StartRoutine(story->PlayAnimations());
    } else {
      engine::Log::Error("splash: no story to play; counting it as seen");
      // Without this the wait below would never end, as no story is there to set the flag.
      Profile::Instance()->UserData().IsStoryComplete = true;
    }
    co_await engine::Wait::Until([] { return StoryComplete(); });
  }

  if (activeAgeUI) {
    // Gives the age screen's MREC time to load; it always runs to its end.
    while (waitMRectTimeOut > 0) {
      waitMRectTimeOut -= engine::Time::deltaTime();
      co_await engine::Wait::NextFrame();
    }
    if (Profile::Instance()->OpenCount() <= 2) {
      if (UISelectAge* age = uiSelectAge.Get()) {
        age->gameObject()->SetActive(true);
        // The handle is read on each check, so an age screen that was destroyed ends the wait too.
        co_await engine::Wait::Until([this] {
          UISelectAge* a = uiSelectAge.Get();
          return !a || a->IsContinue();
        });
      }
    }
  }

  if (engine::CanvasGroup* group = loading2Group.Get()) {
    // Made transparent before it is shown, so the overlay does not flash up at full strength.
    group->alpha = 0;
    SetShown(loading2.Get(), true);
    engine::TweenHandle in = engine::Tween::Fade(group, 1, kOverlayFadeSeconds);
    co_await engine::Wait::ForTween(in);
  }
  // Hidden only now, when the faded-in overlay covers the switch.
  SetShown(splash.Get(), false);
  if (StoryUI* story = storyUI.Get()) story->gameObject()->SetActive(false);

  ShowFullScreenAd();
  co_await engine::Wait::Seconds(kAdSeconds);
  operation_->allowSceneActivation = true;

  if (engine::CanvasGroup* group = loading2Group.Get()) {
    engine::TweenHandle out = engine::Tween::Fade(group, 0, kOverlayFadeSeconds);
    co_await engine::Wait::ForTween(out);
  }
  SetShown(loading2.Get(), false);
  BannerManager::Instance()->RequestBanner(true);
  gameObject()->SetActive(false);
}

void SplashLoading::ShowFullScreenAd() {
  Ads* ads = Ads::Instance();
  // The interstitial needs both a ready ad and a player past FirstOpen(); a ready one on a first
  // open still gives the app-open ad. Its callback is empty because the boot goes on after
  // kAdSeconds, whether or not the ad was closed.
  if (!ads->IsReadyInter() || Profile::Instance()->FirstOpen()) {
    AppOpenAdsManager::Instance()->ShowAppOpenAd();
  } else {
    ads->ShowInterstitial([] {}, "first_loading");
  }
}

}  // namespace game
