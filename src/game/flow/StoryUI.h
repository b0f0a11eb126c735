#pragma once
// The opening story: a queue of pages, each an animation of the story's skeleton played once, then its
// idle looped and, unless the page says otherwise, a line of text that fades in and waits for the next
// button. The skip button shows from the second page on. The end (or a skip) marks the story complete in
// the player's record, which the boot waits for; nothing is saved here, the flag goes with the next save.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class SkeletonGraphic;

struct Page {
  std::string contentKey;     // localisation key of the page's text
  std::string animation;      // played once
  std::string idleAnimation;  // looped afterwards
  float textDelayTime = 0;    // kept with the page data; the story does not use it
  bool blockShowText = false;  // no text, and no wait for the player
};

class StoryUI : public engine::Behaviour {
 public:
  static constexpr float kTextFadeSeconds = 0.2f;

  engine::Handle<SkeletonGraphic> skeletonGraphic;
  std::vector<Page> pages;
  engine::Handle<engine::Button> skipButton;
  engine::Handle<engine::Button> nextPageButton;
  engine::Handle<engine::Text> pageText;
  engine::Handle<engine::CanvasGroup> pageCanvasGroup;
  std::deque<Page> pageQueue;
  bool allowNext = false;

  // The story routine; the boot starts it on this component.
  engine::Routine PlayAnimations();
  void OnNextPageClick();
  void OnSkipButtonClick();
  void SkipAnimation();
  void FadeOut();

  // What the player is on: 0 before the first page, then the page's number from 1.
  int PageShown() const { return pageShown_; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Routine IE_ShowText(Page page);
  int pageShown_ = 0;
};

}  // namespace game
