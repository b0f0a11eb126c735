/*
 * Prepares a battle when its scene starts: it sets up the slots, counts the play, shows the level
 * and picks the wave. A newly drawn wave is saved as JSON in the preferences, and after a lost
 * battle that saved text is loaded in its place. OnStart then writes the wave's total power on the
 * map, so it relies on OnCreate having made the level.
 */
#include "game/battle/Gameplay.h"

#include "game/foundation/GameUtil.h"

#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "game/battle/Map.h"
#include "game/battle/SlotManager.h"
#include "game/data/Profile.h"
#include "game/rewards/WinPopup.h"

#include <exception>

namespace game {

bool Gameplay::IsLastLeveLost() { return engine::PlayerPrefs::GetInt(LastLevelLoseKey, 0) == 1; }

void Gameplay::SetIsLastLeveLost(bool lost) { engine::PlayerPrefs::SetInt(LastLevelLoseKey, lost ? 1 : 0); }

void Gameplay::OnCreate() {
  startStateKey = GameplayStateKey::Menu;
  KordoStateMachine::OnCreate();
  instance = this;
  // The slots are set up before a wave is drawn, because LoadNewLevel passes on their unlock
  // count.
  if (game::SlotManager* slots = SlotManager.Get()) slots->Init();
  game::UserData& data = Profile::Instance()->UserData();
  data.PlayNumber += 1;
  Profile::Instance()->RequestSave();
  WinPopup::rewardCoinAmount = 0;
  if (engine::Text* t = textLevel.Get()) t->SetText(foundation::GameUtil::GetLocalizationLevel(data.Level));
  level = std::make_unique<battle::Level>();
  // After a loss the saved wave is tried first; missing text, or text that fails to parse, falls
  // through to a new wave.
  if (!IsLastLeveLost() || !LoadOldLevel()) LoadNewLevel();
  engine::AudioListener::SetPause(!data.SoundOn);
  pausedAudio = !data.SoundOn;
}

bool Gameplay::LoadOldLevel() {
  std::string text = engine::PlayerPrefs::GetString(EnimiesOldLevelKey, "");
  if (text.empty()) return false;
  try {
    std::vector<EnemyData> wave = WaveFromJson(engine::Json::parse(text));
    level->LoadOldLevel(std::move(wave));
    return true;
  } catch (const std::exception& e) {
    engine::Log::Warningf("The saved wave under \"{}\" cannot be used ({}); a new wave is drawn", EnimiesOldLevelKey, e.what());
    level->enemies.clear();
    return false;
  }
}

void Gameplay::LoadNewLevel() {
  int unlocked = SlotManager ? SlotManager->UnlockCount() : 0;
  level->LoadNewLevel(Profile::Instance()->UserData().Level, unlocked);
  // Saved as soon as it is drawn, so the same wave is there if this battle is lost.
  engine::PlayerPrefs::SetString(EnimiesOldLevelKey, WaveToJson(level->enemies).dump());
}

void Gameplay::OnStart() {
  Map* map = Map::Instance();
  if (!map || !level) return;
  if (engine::GameObject* g = map->enemySumPower.Get())
    if (auto* t = g->GetComponentInChildren<engine::TextMesh>(true)) t->text = std::to_string(level->GetPower());
}

void Gameplay::OnDestroy() {
  // Another Gameplay may already have taken the instance, and this one must not clear it.
  if (instance.Get() == this) instance.Reset();
  // The sound switch silences this battle only: the home screen's music is heard again.
  if (pausedAudio && engine::AudioListener::pause()) engine::AudioListener::SetPause(false);
}

}  // namespace game
