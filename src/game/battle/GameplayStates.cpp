/*
 * Carries a battle from its intro to its result. The menu state hides a battle camera and runs a
 * timed intro, the playing state switches one on and shrinks the power signs, and the win and lose
 * states record the outcome, play music and open their popup after a delay. The last-lost flag
 * those two write is read by Gameplay when it next sets up a battle, and decides whether the saved
 * wave is tried again.
 */
#include "game/battle/GameplayStates.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/camera/VirtualCamera.h"
#include "game/ads/Ads.h"
#include "game/analytics/Analytic.h"
#include "game/battle/AI.h"
#include "game/battle/Gameplay.h"
#include "game/battle/Healthbar.h"
#include "game/battle/Map.h"
#include "game/battle/UnitManager.h"
#include "game/battle_ui/GameplayUI.h"
#include "game/battle_ui/UiVsPower.h"
#include "game/data/Profile.h"
#include "game/flow/SoundManager.h"
#include "game/rewards/LosePopup.h"
#include "game/rewards/WinPopup.h"

#include <vector>

namespace game {
namespace {
void SetShown(const engine::Handle<engine::GameObject>& g, bool shown) {
  if (engine::GameObject* o = g.Get()) o->SetActive(shown);
}
int PlayerLevel() { return Profile::Instance()->UserData().Level; }
}  // namespace

// --- Menu ---

void GameplayMenu::OnCreate() {
  SetShown(battleCamera, false);
  SetShown(playerViewCamera, true);
  SetShown(heroUIGroup, false);
}

void GameplayMenu::OnEnable() {
  Ads::Instance()->HideBanner();
  Analytic::Instance()->StartLevel(PlayerLevel());
  StartRoutine(IE_Intro());
}

// Runs as a coroutine: recuseCamera shows for the first 1.5 seconds, and the hero UI and power
// display appear at 3 seconds.
engine::Routine GameplayMenu::IE_Intro() {
  SetShown(recuseCamera, true);
  co_await engine::Wait::Seconds(1.5);
  SetShown(recuseCamera, false);
  co_await engine::Wait::Seconds(1.5);
  SetShown(heroUIGroup, true);
  if (GameplayUI* ui = GameplayUI::Instance())
    if (UiVsPower* power = ui->uiVsPower.Get()) power->gameObject()->SetActive(true);
}

// --- Playing ---

void GameplayPlaying::OnEnable() {
  SetShown(battleCamera, true);
  if (Map* map = Map::Instance()) {
    if (engine::GameObject* g = map->enemySumPower.Get()) engine::Tween::Scale(g->transform(), 0.0f, 0.3f);
    if (engine::GameObject* g = map->playerSumPower.Get()) engine::Tween::Scale(g->transform(), 0.0f, 0.3f);
  }
  SoundManager::Instance()->PlayOneShot("BattleStart");
}

// --- Win ---

void GameplayWin::OnEnable() {
  std::vector<AI*> alive;
  if (UnitManager* manager = UnitManager::Instance())
    for (auto& u : manager->playerUnits)
      if (AI* ai = dynamic_cast<AI*>(u.Get()); ai && !ai->IsDead()) alive.push_back(ai);
  // With no survivor there is no index to draw, so the look point stays where it is.
  if (!alive.empty())
    if (engine::Transform* look = battleLookPoint.Get())
      look->SetPosition(alive[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(alive.size())))]->transform()->position());
  for (AI* hero : alive) {
    engine::Tween::Rotate(hero->transform(), engine::math::ToEuler(engine::math::LookRotation(-engine::math::Forward)), 0.25f);
    if (Healthbar* bar = hero->HealthBar.Get()) bar->FadeOut();
  }
  Analytic::Instance()->CompleteLevel(PlayerLevel());
  // The next battle then draws a new wave instead of loading the saved one.
  Gameplay::SetIsLastLeveLost(false);
  if (GameplayUI* ui = GameplayUI::Instance()) ui->FadeOutUI();
  SoundManager::Instance()->PlayOneShot("music_win");
  if (engine::VirtualCamera* cam = battleCamera.Get()) {
    // The tween may outlive the camera, so its callbacks check a handle instead of keeping a raw
    // pointer. With a field of view of 60 and zoomAmount 5 it ends at 55.
    engine::Handle<engine::VirtualCamera> handle(cam);
    float from = cam->fieldOfView;
    engine::Tween::To([handle, from] { return handle ? handle->fieldOfView : from; },
                      [handle](float v) {
                        if (engine::VirtualCamera* c = handle.Get()) c->fieldOfView = v;
                      },
                      from - zoomAmount, zoomDuration)
        .SetTarget(cam);
  }
  // The callback captures nothing and looks the UI up when it fires, since the scene may be gone
  // by then.
  engine::Tween::DelayedCall(popuWinShowDelay, [] {
    if (GameplayUI* ui = GameplayUI::Instance())
      if (WinPopup* popup = ui->WinPopup.Get()) popup->Show();
  });
}

// --- Lose ---

void GameplayLose::OnEnable() {
  SoundManager::Instance()->PlayOneShot("music_lose");
  if (GameplayUI* ui = GameplayUI::Instance()) ui->FadeOutUI();
  // Makes the next Gameplay::OnCreate try the saved wave first, so the player can meet the same
  // enemies again.
  Gameplay::SetIsLastLeveLost(true);
  engine::Tween::DelayedCall(2.0f, [] {
    if (GameplayUI* ui = GameplayUI::Instance())
      if (LosePopup* popup = ui->LosePopup.Get()) popup->Show();
  });
  Analytic::Instance()->LoseLevel(PlayerLevel());
}

}  // namespace game
