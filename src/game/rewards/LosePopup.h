#pragma once
// The defeat popup shown by the battle's lose state. Its content comes with the rewards work.
#include "game/rewards/Popup.h"

namespace game {

class LosePopup : public Popup {
 protected:
  void Init() override {}
};

}  // namespace game
