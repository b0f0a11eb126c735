/*
 * Offers two random skills before the fight, rolls their icons like a slot machine and moves the
 * chosen ones to their battle places. Show draws the pair, IE_Show grows the buttons and waits for
 * both rolls, and only then are presses accepted. A press on one button claims that skill; a
 * watched video claims both. Either path sets isPicked, flies the buttons out through MoveOne and
 * ends in FadeBackground, which sets complete. Callbacks that may run late hold handles, since the
 * popup or a button can be gone by then.
 */
#include "game/skills/SkillPopup.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "game/flow/SoundManager.h"
#include "game/foundation/KordoUtils.h"
#include "game/skills/SkillManager.h"
#include "game/skills/UISkill.h"

namespace game {

void SkillPopup::OnCreate() {
  // Read before the base call, because Init sets the scale to zero and the pop-in would then have
  // no size to grow to.
  if (UISkill* b = skill1Button.Get()) originScale = b->transform()->localScale().x;
  // The base looks up the pop-in and runs Init, so the buttons pop in from nothing.
  Popup::OnCreate();
  // The pop-in sits on the shade and panel behind the buttons, which fly out of it.
  if (!popupAnimation)
    if (engine::CanvasGroup* g = background.Get()) popupAnimation = g->GetComponent<PopupAnimation>();
  if (engine::Button* b = pickAllSkillButton.Get()) {
    b->onClick.Add(this, [this] { OnPickAllButtonClicked(); });
    b->gameObject()->SetActive(false);
  }
  for (UISkill* b : {skill1Button.Get(), skill2Button.Get()})
    if (b) b->FirstSelect.Add(this, [this](UISkill* pressed) { OnFistSkillSelect(pressed); });
}

void SkillPopup::Init() {
  // The markers are never shown; MoveOne reads their positions, and the size of the single place.
  for (engine::RectTransform* r : {skill1placedTransform.Get(), skill2placedTransform.Get(), placedOneTransform.Get()})
    if (r) r->gameObject()->SetActive(false);
  for (UISkill* b : {skill1Button.Get(), skill2Button.Get()})
    if (b) b->transform()->SetLocalScale({0, 0, 0});
}

Popup* SkillPopup::Show() {
  ++showCount;
  gameObject()->SetActive(true);
  SkillManager* manager = SkillManager::Instance();
  std::vector<Skill*> offered = manager ? manager->GetTwoRandomSkill() : std::vector<Skill*>{};
  UISkill* b1 = skill1Button.Get();
  UISkill* b2 = skill2Button.Get();
  if (offered.size() < 2 || !b1 || !b2) {
    // Nothing to offer: the fight goes on without skills.
    engine::Log::Error("SkillPopup: no two skills to offer; the battle starts without skills");
    gameObject()->SetActive(false);
    // Marks the popup as done, the same flag a finished pick sets, though no pick took place.
    complete = true;
    return this;
  }
  // The result is fixed here, before the roll; the icons that flash by have no influence on it.
  skills = {offered[0]->Type, offered[1]->Type};
  b1->LoadSkill(*offered[0]);
  b2->LoadSkill(*offered[1]);
  b1->CheckCanUseCoin();
  b2->CheckCanUseCoin();
  StartRoutine(IE_Show());
  return Popup::Show();
}

engine::Routine SkillPopup::IE_Show() {
  isShowing = true;
  roll1Done = roll2Done = false;
  engine::Handle<UISkill> b1(skill1Button), b2(skill2Button);
  b1->IsAnimationing = true;
  b2->IsAnimationing = true;
  engine::Handle<SkillPopup> self(this);
  engine::Tween::Scale(b1->transform(), originScale, 0.5f).SetEase(engine::Ease::OutBounce).OnComplete([self, b1] {
    if (SkillPopup* p = self.Get(); p && p->IsLive()) p->StartRoutine(p->IE_Roll(p->skills[0], 15, b1, &p->roll1Done));
  });
  // Both buttons grow to the size read from the first one, so they end up equal.
  engine::TweenHandle second = engine::Tween::Scale(b2->transform(), originScale, 0.5f).SetEase(engine::Ease::OutBounce).OnComplete([self, b2] {
    if (SkillPopup* p = self.Get(); p && p->IsLive()) p->StartRoutine(p->IE_Roll(p->skills[1], 15, b2, &p->roll2Done));
  });
  co_await engine::Wait::ForTween(second);
  // The tweens only start the rolls, so their end is not enough: the buttons must also have
  // reached their final skills before input opens.
  co_await engine::Wait::Until([this] { return roll1Done && roll2Done; });
  if (engine::Button* all = pickAllSkillButton.Get(); all && !isPicked) {
    all->gameObject()->SetActive(true);
    all->transform()->SetLocalScale({0, 0, 0});
    engine::Tween::Scale(all->transform(), 1.0f, 0.25f);
  }
  isShowing = false;
  if (UISkill* b = b1.Get()) b->IsAnimationing = false;
  if (UISkill* b = b2.Get()) b->IsAnimationing = false;
}

// Returns the faces of one roll: number random kinds, repeats allowed, then the picked kind last
// so that the roll stops on it. For 15 that makes 16 faces, about 0.8 seconds at 0.05 each.
std::vector<SkillType> SkillPopup::GetRadomSkills(SkillType pickedType, int number) const {
  std::vector<SkillType> kinds;
  if (SkillManager* manager = SkillManager::Instance())
    for (auto& [type, skill] : manager->SkillDic) kinds.push_back(type);
  std::vector<SkillType> out;
  if (!kinds.empty())
    for (int i = 0; i < number; ++i) out.push_back(foundation::KordoUtils::GetRandom(kinds));
  out.push_back(pickedType);
  return out;
}

engine::Routine SkillPopup::IE_Roll(SkillType pickedType, int number, engine::Handle<UISkill> button, bool* done) {
  const std::vector<SkillType> roll = GetRadomSkills(pickedType, number);
  for (SkillType type : roll) {
    co_await engine::Wait::Seconds(0.05);
    SkillManager* manager = SkillManager::Instance();
    UISkill* b = button.Get();
    // Leaves the loop, not the routine, so the done flag is still set and IE_Show does not wait
    // forever.
    if (!manager || !b) break;
    if (auto it = manager->SkillDic.find(type); it != manager->SkillDic.end()) b->LoadSkill(*it->second);
    SoundManager::Instance()->PlayOneShot("pop");
  }
  *done = true;
}

void SkillPopup::OnFistSkillSelect(UISkill* firstSkillSelect) {
  // Presses during the roll are dropped, as the button may be showing a passing face; once a pick
  // is made, later ones have no effect here.
  if (isShowing || isPicked || !firstSkillSelect) return;
  Claimed();
  StartRoutine(IE_ClaimOne(engine::Handle<UISkill>(firstSkillSelect)));
}

engine::Routine SkillPopup::IE_ClaimOne(engine::Handle<UISkill> picked) {
  if (engine::Button* all = pickAllSkillButton.Get()) all->gameObject()->SetActive(false);
  for (UISkill* b : {skill1Button.Get(), skill2Button.Get()})
    if (b && b != picked.Get()) b->gameObject()->SetActive(false);
  if (UISkill* b = picked.Get()) {
    // If the place is missing, MoveOne returns an empty handle and the button stays where it is.
    engine::TweenHandle move = MoveOne(b, placedOneTransform.Get());
    co_await engine::Wait::ForTween(move);
  }
  FadeBackground();
}

void SkillPopup::OnPickAllButtonClicked() {
  if (isPicked || isShowing) return;
  engine::Handle<SkillPopup> self(this);
  Ads::Instance()->ShowVideoReward(
      [self] {
        if (SkillPopup* p = self.Get(); p && p->IsLive()) p->AdsWatched();
      },
      "video_selectall");
}

void SkillPopup::AdsWatched() {
  // The player may have claimed a single skill between asking for the video and its reward, and a
  // second claim would run both routines at once.
  if (isPicked) return;
  Claimed();
  // Both are claimed: the first press on either fires its skill.
  for (UISkill* b : {skill1Button.Get(), skill2Button.Get()})
    if (b) b->isFirstSelected = true;
  StartRoutine(IE_ClaimAll());
}

void SkillPopup::Claimed() {
  isPicked = true;
  if (engine::Text* t = titleText.Get()) t->gameObject()->SetActive(false);
}

engine::Routine SkillPopup::IE_ClaimAll() {
  if (engine::Button* all = pickAllSkillButton.Get()) all->gameObject()->SetActive(false);
  engine::TweenHandle first = MoveOne(skill1Button.Get(), skill1placedTransform.Get());
  co_await engine::Wait::ForTween(first);
  // The second button sets off 0.4 seconds after the first has landed.
  co_await engine::Wait::Seconds(0.4);
  engine::TweenHandle second = MoveOne(skill2Button.Get(), skill2placedTransform.Get());
  co_await engine::Wait::ForTween(second);
  FadeBackground();
}

// Shrinks or grows a button to the single place's scale while moving it to the given place, and
// returns the move's tween so that callers can wait for the landing. The single place sets the
// size even when both skills are claimed.
engine::TweenHandle SkillPopup::MoveOne(UISkill* skillButton, engine::RectTransform* placePoint) {
  if (!skillButton || !placePoint) return {};
  engine::RectTransform* r = skillButton->rectTransform();
  engine::RectTransform* marker = placedOneTransform.Get();
  const float placedScale = marker ? marker->localScale().x : 1.0f;
  skillButton->IsAnimationing = true;
  engine::Tween::Scale(r, placedScale, moveDuration).SetEase(engine::Ease::InBack);
  // The place in the button's own anchored terms: the gap on screen over the canvas's scale.
  const float canvasScale = r->parent() ? r->parent()->lossyScale().x : 1.0f;
  const engine::Vec3 gap = placePoint->position() - r->position();
  // A gap of 100 on a canvas scaled to 0.5 is a move of 200 anchored units. A scale of zero or
  // less counts as 1, which avoids dividing by zero.
  const engine::Vec2 to = r->anchoredPosition() + engine::Vec2(gap.x, gap.y) / (canvasScale > 0 ? canvasScale : 1.0f);
  engine::Handle<UISkill> button(skillButton);
  // The button stays marked as animating until it lands; only then does it show its info and check
  // the coins again.
  return engine::Tween::AnchorPos(r, to, moveDuration).SetEase(moveCurve).OnComplete([button] {
    SoundManager::Instance()->PlayOneShot("SkillPlace");
    if (UISkill* b = button.Get()) {
      b->IsAnimationing = false;
      b->ActiveInfoGroup();
      b->CheckCanUseCoin();
    }
  });
}

// Sets complete at once, without waiting for the 0.1 second fade to end.
void SkillPopup::FadeBackground() {
  if (engine::CanvasGroup* g = background.Get()) {
    g->blocksRaycasts = false;  // the battle behind takes the pointer again
    engine::Tween::Fade(g, 0, 0.1f);
  }
  complete = true;
}

void SkillPopup::FadeOut() {
  for (UISkill* b : {skill1Button.Get(), skill2Button.Get()}) {
    if (!b) continue;
    b->IsAnimationing = true;  // the battle is decided: no more skills
    engine::RectTransform* r = b->rectTransform();
    // The target is relative to where each button stands now, so it works from any of the places;
    // the drop is 800 anchored units.
    engine::Tween::AnchorPos(r, r->anchoredPosition() + engine::Vec2{0, -800}, 0.5f);
  }
}

}  // namespace game
