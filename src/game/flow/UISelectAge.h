#pragma once
// The age screen of the first two starts: an age picker (previous / next, kept within minAge..maxAge)
// that closes by itself after a countdown, held while the player is changing the age, with the MREC
// shown under it as soon as one has loaded. The age is only shown: nothing stores or reports it.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class CanvasScaler;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class UISelectAge : public engine::Behaviour {
 public:
  static constexpr const char* kCountdownFormat = "Auto close and show later in {0}s";

  engine::Handle<engine::RectTransform> adPlaceRect;
  engine::Handle<engine::Button> contineButton;
  engine::Handle<engine::Button> prevButton;
  engine::Handle<engine::Button> nextButton;
  engine::Handle<engine::Text> timeText;
  engine::Handle<engine::Text> ageText;
  engine::Handle<engine::Text> debugDPIText;
  int countDownTime = 10;
  int currentAge = 18;
  int minAge = 1;
  int maxAge = 100;
  engine::Handle<engine::CanvasScaler> scaler;
  bool isUserProgressDone = false;
  bool isUserSelectingAge = false;
  float userSelectTimeOut = 1;
  float lastSelectTime = 0;
  bool showed = false;

  bool IsContinue() const { return isContinue_; }
  void TryShowMRect();
  void NextButtonClick();
  void PreButtonClick();
  void ContinueButtonClick();
  void Contine();

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  engine::Routine IE_CountDown();
  void ShowAge();
  void ChangeAge(int by);
  bool isContinue_ = false;
};

}  // namespace game
