/*
 * Binds the settings controls to the player's record. Init shows the stored values and then
 * attaches the handlers; after that each switch press flips the matching field in the record and
 * raises OnChanged. The switches flip their own isOn separately, so the two agree because both
 * start from the same value. The debug switch counts quick presses with a timer that OnUpdate
 * advances.
 */
#include "game/flow/SettingPopup.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/data/Profile.h"
#include "game/flow/SettingButtons.h"

#include <string>

namespace game {
namespace {
void RaiseChanged() {
  if (!SettingPopup::OnChanged.Empty()) SettingPopup::OnChanged.Raise();
}
}  // namespace

void SettingPopup::Init() {
  UserData& data = Profile::Instance()->UserData();
  if (OnOffButton* b = musicButton.Get()) b->SetState(data.MusicOn);
  if (OnOffButton* b = soundButton.Get()) b->SetState(data.SoundOn);
  if (OnOffButton* b = vibrateButton.Get()) b->SetState(data.VibrateOn);
  if (OnOffButton* b = musicButton.Get()) b->onClick.Add(this, [this] { OnMusicButtonClick(); });
  if (OnOffButton* b = soundButton.Get()) b->onClick.Add(this, [this] { OnSoundButtonClick(); });
  if (OnOffButton* b = vibrateButton.Get()) b->onClick.Add(this, [this] { OnVibrateButtonClick(); });
  if (engine::Button* b = removeAdsButton.Get()) b->onClick.Add(this, [this] { OnRemoveAdsButtonClick(); });
  if (engine::Button* b = closeButton.Get()) b->onClick.Add(this, [this] { OnCloseButtonClick(); });
  if (engine::Button* b = debugButton.Get()) b->onClick.Add(this, [this] { OnDebugButtonClicked(); });
  if (engine::Button* b = removeAdsButton.Get(); b && data.RemovedAds) b->gameObject()->SetActive(false);
  if (engine::Text* t = versionText.Get()) t->text = std::string("v ") + TIDEMERGE_VERSION;
  ShowDebug(data.Debug);
}

void SettingPopup::OnDestroy() {
  // The listeners capture this popup, so they must not outlive it.
  for (auto* b : {musicButton.Get(), soundButton.Get(), vibrateButton.Get()})
    if (b) b->onClick.Remove(this);
  for (auto* b : {removeAdsButton.Get(), closeButton.Get(), debugButton.Get()})
    if (b) b->onClick.Remove(this);
}

void SettingPopup::OnMusicButtonClick() {
  UserData& data = Profile::Instance()->UserData();
  data.MusicOn = !data.MusicOn;
  RaiseChanged();
}

void SettingPopup::OnSoundButtonClick() {
  UserData& data = Profile::Instance()->UserData();
  data.SoundOn = !data.SoundOn;
  RaiseChanged();
}

void SettingPopup::OnVibrateButtonClick() {
  UserData& data = Profile::Instance()->UserData();
  data.VibrateOn = !data.VibrateOn;
  RaiseChanged();
}

void SettingPopup::OnRemoveAdsButtonClick() { RaiseChanged(); }

void SettingPopup::OnCloseButtonClick() { Hide(); }

void SettingPopup::OnUpdate() {
  // Unscaled time keeps the press window the same when game time is slowed or stopped. Presses 0.4
  // s apart keep counting; a 0.6 s pause puts the count back to 0.
  debugTimeClick += engine::Time::unscaledDeltaTime();
  if (debugTimeClick > debugClickGap) {
    debugCount = 0;
    debugTimeClick = 0;
  }
}

void SettingPopup::OnDebugButtonClicked() {
  UserData& data = Profile::Instance()->UserData();
  if (data.Debug) {
    data.Debug = false;
    ShowDebug(false);
    return;
  }
  ++debugCount;
  // The gap is measured from the latest press, so the whole series may last longer than
  // debugClickGap.
  debugTimeClick = 0;
  if (debugCount >= debugPresses) {
    data.Debug = true;
    ShowDebug(true);
  }
}

// Only the image turns transparent; the button object stays active, since the presses that turn
// debug on arrive through it.
void SettingPopup::ShowDebug(bool on) {
  if (engine::Button* b = debugButton.Get())
    if (auto* image = b->gameObject()->GetComponent<engine::Image>()) image->color = on ? engine::Color::White() : engine::Color{0, 0, 0, 0};
  if (engine::GameObject* panel = designerPanel.Get()) panel->SetActive(on);
}

}  // namespace game
