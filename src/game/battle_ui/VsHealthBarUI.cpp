/*
 * Turns unit damage into two health bars and the end of the battle. UpdateHelthData fixes the
 * starting sums; after that each damage event sums up the side that was hit, sets its bar, and
 * asks for Win or Lose when nothing is left. The yellow bars trail behind in OnUpdate. The panels
 * wait at their hidden positions until FadeInRoutine slides them in.
 */
#include "game/battle_ui/VsHealthBarUI.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/battle/Gameplay.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitManager.h"

#include <algorithm>

namespace game {
namespace {
// A side whose starting sum is 0 shows an empty bar.
float Fill(float sum, float max) { return max > 0 ? std::clamp(sum / max, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void VsHealthBarUI::OnCreate() {
  if (engine::RectTransform* p = PlayerRecttransform.Get()) {
    // The scene places the panel where it should end up, so that position is read before the panel
    // is moved away.
    showPlayerAnchorPos = p->anchoredPosition();
    if (engine::RectTransform* hide = hidePlayerRecttransform.Get()) p->SetAnchoredPosition(hide->anchoredPosition());
  }
  if (engine::RectTransform* e = EnemyRecttransform.Get()) {
    showEnemyAnchorPos = e->anchoredPosition();
    if (engine::RectTransform* hide = hideEnemyRecttransform.Get()) e->SetAnchoredPosition(hide->anchoredPosition());
  }
  canvasGroup = GetComponent<engine::CanvasGroup>();
}

void VsHealthBarUI::OnEnable() {
  Unit::OnTakeDamage.Add(this, [this](Unit* unit) { OnTakeDamage(unit); });
}

void VsHealthBarUI::OnDisable() { Unit::OnTakeDamage.Remove(this); }

// Counts only units that still exist and whose Team is Player; destroyed ones drop out of the sum.
float VsHealthBarUI::GetSumHealthPlayer() const {
  float sum = 0;
  if (UnitManager* m = UnitManager::Instance())
    for (auto& h : m->playerUnits)
      if (Unit* u = h.Get(); u && u->Team == Team::Player) sum += static_cast<float>(u->health);
  return sum;
}

float VsHealthBarUI::GetSumHealthEnemy() const {
  float sum = 0;
  if (UnitManager* m = UnitManager::Instance())
    for (auto& h : m->enemyUnits)
      if (Unit* u = h.Get(); u && u->Team == Team::Enemy) sum += static_cast<float>(u->health);
  return sum;
}

// Until this has run both maxima are unset by this code, and a maximum of 0 draws an empty bar.
void VsHealthBarUI::UpdateHelthData() {
  playerHealthMax = GetSumHealthPlayer();
  enemyHealthMax = GetSumHealthEnemy();
}

void VsHealthBarUI::OnTakeDamage(Unit* unit) {
  if (!unit) return;
  Gameplay* gameplay = Gameplay::Instance();
  // A unit of any team but Player counts as a hit on the enemy side.
  if (unit->Team != Team::Player) {
    float s = GetSumHealthEnemy();
    // With 300 health at the start and 75 left, the bar fills to 0.25.
    if (engine::Image* bar = enemyHealthBar.Get()) bar->fillAmount = Fill(s, enemyHealthMax);
    if (s <= 0 && gameplay) gameplay->ChangeState(GameplayStateKey::Win);
  } else {
    float s = GetSumHealthPlayer();
    if (engine::Image* bar = playerHealthBar.Get()) bar->fillAmount = Fill(s, playerHealthMax);
    if (s <= 0 && gameplay) gameplay->ChangeState(GameplayStateKey::Lose);
  }
}

void VsHealthBarUI::OnUpdate() {
  // Each frame closes a share of the gap: a frame of 0.02 seconds closes a tenth. The cap at 1
  // keeps a frame longer than 0.2 seconds from overshooting the bar.
  float k = std::min(1.0f, engine::Time::deltaTime() * 5);
  if (engine::Image* y = playerHealthYellow.Get())
    if (engine::Image* b = playerHealthBar.Get()) y->fillAmount += (b->fillAmount - y->fillAmount) * k;
  if (engine::Image* y = enemyHealthYellow.Get())
    if (engine::Image* b = enemyHealthBar.Get()) y->fillAmount += (b->fillAmount - y->fillAmount) * k;
}

engine::Routine VsHealthBarUI::FadeInRoutine(float duration) {
  if (engine::RectTransform* p = PlayerRecttransform.Get())
    engine::Tween::AnchorPos(p, showPlayerAnchorPos, duration).SetEase(engine::Ease::InOutSine);
  engine::RectTransform* e = EnemyRecttransform.Get();
  // Without an enemy panel the routine ends at once and does not wait for the player's slide.
  if (!e) co_return;
  engine::TweenHandle enemyTween = engine::Tween::AnchorPos(e, showEnemyAnchorPos, duration).SetEase(engine::Ease::InOutSine);
  // Both slides start together and last equally long, so waiting for the enemy's covers the
  // player's too.
  co_await engine::Wait::ForTween(enemyTween);
}

void VsHealthBarUI::FadeOut() {
  if (engine::CanvasGroup* g = canvasGroup.Get()) engine::Tween::Fade(g, 0, 0.2f);
}

}  // namespace game
