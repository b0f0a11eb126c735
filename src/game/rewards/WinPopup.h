#pragma once
// The victory popup shown by the battle's win state. Its content (coins, animals, the doubled
// reward) comes with the rewards work; for now it only shows itself.
#include "game/rewards/Popup.h"

namespace game {

class WinPopup : public Popup {
 public:
  static inline int rewardCoinAmount = 0;

 protected:
  void Init() override {}
};

}  // namespace game
