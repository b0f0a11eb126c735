/*
 * Presents a merged hero as a timed sequence. IE_Display resets the panel and sets the rank look
 * through SetRank, waits 1.5 s for the ribbon, then reveals the title and starts CountPower, whose
 * tween runs on its own while the routine waits. After that it hands control back to the merge
 * screen by refreshing its play and back buttons. Parts of the panel that are not assigned are
 * skipped.
 */
#include "game/merge/DisplayHeroInfo.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/data/DataManager.h"
#include "game/foundation/GameUtil.h"
#include "game/merge/MergeMachine.h"
#include "game/merge/MergeSceneUI.h"
#include "game/merge/MergeServices.h"
#include "game/merge/SkeletonGraphic.h"

#include <cmath>
#include <exception>
#include <string>

namespace game {

void DisplayHeroInfo::SetRank(RankType rank) {
  const HeroRankData& data = DataManager::Instance()->GetHeroRankData(rank);
  if (SkeletonGraphic* ribbon = skeletonGraphic.Get()) {
    ribbon->SetSkin(data.RibonSkinName);
    if (auto* image = ribbon->GetComponent<engine::Image>()) image->color = data.Color;
    // The start animation plays once and the idle one is queued behind it on the same track,
    // looping until another animation replaces it.
    ribbon->SetAnimation(0, startAnimation, false);
    ribbon->AddAnimation(0, idleAnimation, true, 0);
  }
  if (auto* t = rankText.Get()) {
    t->SetText(foundation::GameUtil::GetLocalizationRank(rank));
    t->color = data.Color;
  }
}

void DisplayHeroInfo::CountPower(int start, int end) {
  // The tween outlives this call, so its callbacks hold copies of the handles and look them up
  // each time; a text or group destroyed meanwhile is simply skipped.
  engine::Handle<engine::Text> text = powerText;
  engine::Handle<engine::Transform> group = powerGroup;
  int value = start;
  engine::Tween::To([value] { return value; },
                    [text](int v) {
                      if (auto* t = text.Get()) t->SetText(std::to_string(v));
                    },
                    end, 1.0f)
      .SetDelay(0.5f)
      .SetTarget(gameObject())
      .OnComplete([group] {
        // Two yoyo loops scale up to 1.1 and back again, so the group ends at the size it had.
        if (auto* g = group.Get()) engine::Tween::Scale(g, 1.1f, 0.25f).SetLoops(2, engine::LoopType::Yoyo);
      });
}

engine::Routine DisplayHeroInfo::IE_Display(HeroType hero) {
  gameObject()->SetActive(true);
  // The title waits for the ribbon, every time.
  if (auto* title = rankTitle.Get()) title->gameObject()->SetActive(false);
  SetRank(hero.RankType);
  mergeservices::OpenMergePopup();
  if (auto* g = powerGroup.Get()) g->SetLocalScale(engine::Vec3(0));
  // Dividing by 3.0 keeps the fraction for rounding: a total of 200 gives 66.67 and so 67, where
  // whole-number division would give 66.
  const int start = static_cast<int>(std::nearbyint(MergeMachine::LastMergeTotalPower / 3.0));
  int end = start;
  try {
    // If the power cannot be worked out, end stays equal to start and the panel still runs its
    // course with an unchanging number.
    end = hero.Power();
  } catch (const std::exception& e) {
    engine::Log::Errorf("power of {} unknown: {}", hero.ID, e.what());
  }
  if (auto* t = powerText.Get()) t->SetText(std::to_string(start));
  engine::Log::Info(std::string("rank:") + ToString(hero.RankType));
  co_await engine::Wait::Seconds(1.5);

  if (auto* title = rankTitle.Get()) title->gameObject()->SetActive(true);
  if (auto* g = powerGroup.Get()) engine::Tween::Scale(g, 1.0f, 0.25f).SetEase(engine::Ease::OutBounce);
  CountPower(start, end);
  // Covers the count, which takes a 0.5 s delay plus 1 s, and the 0.5 s pulse after it.
  co_await engine::Wait::Seconds(2.0);

  MergeSceneUI* screen = MergeSceneUI::Instance.Get();
  if (screen) screen->CheckDisplayPlayButton();
  co_await engine::Wait::Seconds(1.0);

  // Looked up again because the screen may have gone during the wait.
  screen = MergeSceneUI::Instance.Get();
  if (screen)
    if (auto* back = screen->backButton.Get()) back->gameObject()->SetActive(screen->ShowBackButton());
}

void DisplayHeroInfo::Hide() {
  gameObject()->SetActive(false);
  if (SkeletonGraphic* ribbon = skeletonGraphic.Get()) ribbon->SetAnimation(0, endAnimation, false);
}

}  // namespace game
