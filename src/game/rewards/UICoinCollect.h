#pragma once
// Flying coins that pay a sum into the balance coin by coin: they pop out around the spawn point over
// half a second, then shoot one after another to the target (the coin counter) over about a second,
// each adding its worth to the balance as it arrives. The coins are pooled: a payout creates none in the
// common case. One payout at a time: a caller starts the next only after the last one's completion.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>
#include <vector>

namespace engine {
class RectTransform;
}

namespace game {

class UICoinCollect : public engine::Behaviour {
 public:
  static inline engine::Handle<UICoinCollect> Instance;

  engine::Handle<engine::RectTransform> spawnPoint;
  engine::Handle<engine::RectTransform> targetPoint;
  engine::Handle<engine::RectTransform> coinTemplate;  // a copy of it is one coin
  std::vector<engine::Handle<engine::RectTransform>> coinPool;
  int initedNumber = 20;
  float randomRadius = 1;
  std::vector<engine::Handle<engine::RectTransform>> movingCoins;

  void OnCreate() override;
  void OnStart() override;
  // `amount` coins fly; each adds `coinValue` to the balance when it lands; onComplete runs once after
  // the last one.
  void Collect(int amount, int coinValue, std::function<void()> onComplete);
  engine::RectTransform* GetCoinObject();
  void Test() { Collect(10, 10, [] {}); }

  // Coins of the running payout still on their way.
  int CoinsInFlight() const;

 private:
  engine::Routine IE_Collect(int amount, int coinValue, std::function<void()> onComplete);
  engine::RectTransform* MakeCoin();
  int completeCount = 0;
};

}  // namespace game
