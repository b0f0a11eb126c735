/*
 * Plays the queued pages in one routine, PlayAnimations, with IE_ShowText running beside it for
 * each page that has text. The two buttons act through shared state: next sets allowNext, which
 * the page routine waits for, and skip goes to FadeOut. The last page ends in FadeOut too, so the
 * completion flag is set in one place.
 */
#include "game/flow/StoryUI.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/analytics/Analytic.h"
#include "game/data/Profile.h"
#include "game/merge/SkeletonGraphic.h"

namespace game {

void StoryUI::OnCreate() {
  // A copy, because playing uses the queue up while pages stays whole. PlayAnimations relies on
  // this having run: with an empty queue it completes the story at once.
  pageQueue.assign(pages.begin(), pages.end());
  if (engine::Button* b = skipButton.Get()) {
    b->onClick.Add(this, [this] { OnSkipButtonClick(); });
    b->gameObject()->SetActive(false);
  }
  if (engine::Button* b = nextPageButton.Get()) b->onClick.Add(this, [this] { OnNextPageClick(); });
}

void StoryUI::OnDestroy() {
  if (engine::Button* b = skipButton.Get()) b->onClick.Remove(this);
  if (engine::Button* b = nextPageButton.Get()) b->onClick.Remove(this);
}

engine::Routine StoryUI::PlayAnimations() {
  int counter = 0;
  while (true) {
    if (pageQueue.empty()) {
      FadeOut();
      co_return;
    }
    // Cleared for each page, so the press that ended the last page does not end this one.
    allowNext = false;
    if (engine::CanvasGroup* group = pageCanvasGroup.Get()) {
      // A text fade still running would raise the alpha again after it is zeroed.
      engine::Tween::Kill(group);
      group->alpha = 0;
      group->interactable = false;
    }
    // Copied before the pop, which destroys the queue's element; the page is still needed after
    // the waits below.
    Page page = pageQueue.front();
    pageQueue.pop_front();
    pageShown_ = counter + 1;
    if (counter == 1)
      if (engine::Button* skip = skipButton.Get()) skip->gameObject()->SetActive(true);
    SkeletonGraphic* skeleton = skeletonGraphic.Get();
    if (skeleton && skeleton->SetAnimation(0, page.animation, false)) {
      // A skeleton that is gone counts as finished, so the story does not hang on it.
      co_await engine::Wait::Until([this] {
        SkeletonGraphic* s = skeletonGraphic.Get();
        return !s || s->IsComplete(0);
      });
    } else {
      engine::Log::Errorf("story: page {} has no animation \"{}\"; showing it still", counter + 1, page.animation);
    }
    if (SkeletonGraphic* s = skeletonGraphic.Get()) s->SetAnimation(0, page.idleAnimation, true);
    if (!page.blockShowText) StartRoutine(IE_ShowText(page));
    if (!page.blockShowText) co_await engine::Wait::Until([this] { return allowNext; });
    ++counter;
  }
}

engine::Routine StoryUI::IE_ShowText(Page page) {
  if (engine::Text* text = pageText.Get()) text->text = engine::Localization::Get(page.contentKey);
  engine::CanvasGroup* group = pageCanvasGroup.Get();
  if (!group) co_return;
  engine::TweenHandle fade = engine::Tween::Fade(group, 1, kTextFadeSeconds);
  co_await engine::Wait::ForTween(fade);
  // The group takes input only once the text has fully faded in.
  if (engine::CanvasGroup* g = pageCanvasGroup.Get()) g->interactable = true;
}

void StoryUI::OnNextPageClick() { allowNext = true; }

void StoryUI::OnSkipButtonClick() {
  SkipAnimation();
  Analytic::Instance()->SkipStoryClick();
}

void StoryUI::SkipAnimation() { FadeOut(); }

// Freezes the skeleton and disables skip, so a second press cannot report another skip. Running it
// twice does no harm, as it only sets fixed values.
void StoryUI::FadeOut() {
  if (SkeletonGraphic* s = skeletonGraphic.Get()) s->timeScale = 0;
  if (engine::Button* skip = skipButton.Get()) skip->interactable = false;
  Profile::Instance()->UserData().IsStoryComplete = true;
}

}  // namespace game
