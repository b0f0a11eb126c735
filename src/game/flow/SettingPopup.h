#pragma once
// The settings popup of the home screen: music, sound and vibration switches stored in the player's
// record (written with the next save), remove-ads, the game's version, and a hidden debug switch: five
// presses on the version with no gap over 0.5 s turn debug on, one press turns it off. While debug is on
// the popup also shows the designer panel (the web level table's download button and a restart).
#include "engine/Event.h"
#include "game/rewards/Popup.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class OnOffButton;

class SettingPopup : public Popup {
 public:
  static constexpr float debugClickGap = 0.5f;
  static constexpr int debugPresses = 5;

  static inline engine::Event<> OnChanged;
  engine::Handle<OnOffButton> musicButton;
  engine::Handle<OnOffButton> soundButton;
  engine::Handle<OnOffButton> vibrateButton;
  engine::Handle<engine::Button> removeAdsButton;
  engine::Handle<engine::Button> closeButton;
  engine::Handle<engine::Button> debugButton;
  engine::Handle<engine::Text> versionText;
  // Shown only while debug is on.
  engine::Handle<engine::GameObject> designerPanel;
  int debugCount = 0;
  float debugTimeClick = 0;

  void OnMusicButtonClick();
  void OnSoundButtonClick();
  void OnVibrateButtonClick();
  void OnRemoveAdsButtonClick();
  void OnCloseButtonClick();
  void OnDebugButtonClicked();
  void OnUpdate() override;
  void OnDestroy() override;

 protected:
  void Init() override;

 private:
  void ShowDebug(bool on);
};

}  // namespace game
