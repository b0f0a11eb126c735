#pragma once
// The base of the game's dialog windows, the pop-in animation they share, and two small attention
// effects: a periodic bounce and a screen shake of a UI rectangle.
#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

#include <functional>

namespace game {

class PopupAnimation : public engine::Behaviour {
 public:
  bool ignoreTimeScale = false;
  engine::Ease ease = engine::Ease::OutBounce;
  float showDuration = 0.6f;
  engine::Handle<engine::Transform> content;
  engine::Transform* Content() const { return content.Get(); }

  void DoShowAnimation(std::function<void()> showComplete);
  void DoHideAnimation(std::function<void()> closeCallback);
  void Test() { DoShowAnimation(nullptr); }
};

class Popup : public engine::Behaviour {
 public:
  engine::Handle<PopupAnimation> popupAnimation;
  std::function<void()> closeComplete;
  bool IsShowing() const;

  virtual Popup* Show();
  virtual void OnShowComplete() {}
  virtual Popup* Hide();

  // Looks up the animation, then Init(). A popup with a creation step of its own overrides this whole.
  void OnCreate() override;

 protected:
  virtual void Init() = 0;
};

class BounceAnimaton : public engine::Behaviour {
 public:
  float waitDuration = 2;
  float bounceAmount = 0.2f;
  int bounceNumber = 1;
  float bounceDuration = 0.3f;
  void OnEnable() override;

 private:
  engine::Routine IE_Bounce();
};

class ShakeUI : public engine::Behaviour {
 public:
  static inline engine::Handle<ShakeUI> instance;
  engine::Handle<engine::RectTransform> shakeRectTrasform;
  float shakeAmount = 100;
  float shakeDuration = 0.3f;
  int shakeVibrate = 10;

  void OnCreate() override { instance = this; }
  void Shake();
  void RainShakeUI();
};

}  // namespace game
