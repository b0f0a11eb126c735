/*
 * Runs a payout as one routine in two rounds: coins burst from the spawn point, and once all have
 * settled they fly to the target and pay on landing. Coins come from a pool in which an inactive
 * object is a free one, so hiding a landed coin also returns it. Both rounds count in
 * completeCount and the list of coins is shared too, which is why payouts must not overlap.
 */
#include "game/rewards/UICoinCollect.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "game/data/Profile.h"
#include "game/flow/SoundManager.h"

namespace game {

void UICoinCollect::OnCreate() {
  Instance = this;
  for (int i = 0; i < initedNumber; ++i)
    if (engine::RectTransform* coin = MakeCoin()) {
      coin->gameObject()->SetActive(false);
      coinPool.emplace_back(coin);
    }
}

// Both ends of a flight are anchored positions in the spawn point's frame.
void UICoinCollect::OnStart() {
  if (engine::RectTransform* target = targetPoint.Get(); target && spawnPoint) target->SetParent(spawnPoint.Get(), true);
}

engine::RectTransform* UICoinCollect::MakeCoin() {
  engine::RectTransform* tpl = coinTemplate.Get();
  engine::RectTransform* parent = spawnPoint.Get();
  if (!tpl || !parent) {
    engine::Log::Error("UICoinCollect: " + gameObject()->name() + " needs a coin template and a spawn point");
    return nullptr;
  }
  engine::GameObject* g = engine::Instantiate(tpl->gameObject(), parent);
  return g ? g->rectTransform() : nullptr;
}

// When all coins are in use the pool grows by one, and the new coin stays in it for later payouts.
// Null means that a coin could not be made.
engine::RectTransform* UICoinCollect::GetCoinObject() {
  for (auto& h : coinPool)
    if (engine::RectTransform* coin = h.Get(); coin && !coin->gameObject()->activeSelf()) {
      coin->gameObject()->SetActive(true);
      return coin;
    }
  engine::RectTransform* coin = MakeCoin();
  if (!coin) return nullptr;
  coin->gameObject()->SetActive(true);
  coinPool.emplace_back(coin);
  return coin;
}

int UICoinCollect::CoinsInFlight() const {
  int n = 0;
  // Landed coins are hidden, which is what takes them out of this count.
  for (auto& h : movingCoins)
    if (engine::RectTransform* coin = h.Get(); coin && coin->gameObject()->activeSelf()) ++n;
  return n;
}

void UICoinCollect::Collect(int amount, int coinValue, std::function<void()> onComplete) {
  StartRoutine(IE_Collect(amount, coinValue, std::move(onComplete)));
}

engine::Routine UICoinCollect::IE_Collect(int amount, int coinValue, std::function<void()> onComplete) {
  movingCoins.clear();
  completeCount = 0;
  double start = engine::Time::time();
  // Ten coins leave 0.05 s apart here and 0.1 s apart in the second round. The last burst ends at
  // about 0.7 s and the last landing follows some 1.9 s later. An amount of zero skips both loops
  // and goes straight to onComplete.
  const double spawnInterval = amount > 0 ? 0.5 / amount : 0;
  engine::RectTransform* spawn = spawnPoint.Get();
  const engine::Vec2 spawnAt = spawn ? spawn->anchoredPosition() : engine::Vec2(0);
  engine::Handle<UICoinCollect> self(this);
  for (int i = 0; i < amount; ++i) {
    engine::RectTransform* coin = GetCoinObject();
    if (!coin) {
      ++completeCount;  // nothing to show; the payout still counts it
    } else {
      coin->SetAnchoredPosition(spawnAt);
      // A reused coin may still have tweens from its last flight, which would pull against the new
      // ones.
      engine::Tween::Kill(coin);
      coin->SetLocalScale(engine::Vec3(0));
      engine::Tween::Scale(coin, 1.0f, 0.2f).SetEase(engine::Ease::OutBounce);
      movingCoins.emplace_back(coin);
      engine::Vec3 r = engine::Random::insideUnitSphere();
      engine::Vec2 to = coin->anchoredPosition() + engine::Vec2(r.x, r.y) * randomRadius;
      engine::Tween::AnchorPos(coin, to, 0.25f).OnComplete([self] {
        if (UICoinCollect* c = self.Get()) ++c->completeCount;
      });
    }
    SoundManager::Instance()->PlayOneShot("CoinSpawn");
    // On a schedule: several coins leave in one frame when they are due closer together than frames
    // come, so a payout takes the same time whatever the number of coins and the frame rate.
    if (const double left = start + spawnInterval * (i + 1) - engine::Time::time(); left > 0) co_await engine::Wait::Seconds(left);
  }
  // No coin heads for the target until each burst has been counted; only then can the same counter
  // start again for the landings.
  co_await engine::Wait::Until([this, amount] { return completeCount >= amount; });

  completeCount = 0;
  engine::RectTransform* target = targetPoint.Get();
  const engine::Vec2 targetAt = target ? target->anchoredPosition() : spawnAt;
  const double moveInterval = amount > 0 ? 1.0 / amount : 0;
  start = engine::Time::time();
  // Coins that vanished on the way (destroyed with their scene) are counted as landed, so the payout ends.
  const int missing = amount - static_cast<int>(movingCoins.size());
  // If 2 of 10 coins could not be made, 8 are in the list and the landing count starts at 2.
  completeCount += missing;
  for (size_t i = 0; i < movingCoins.size(); ++i) {
    engine::RectTransform* coin = movingCoins[i].Get();
    if (!coin) {
      ++completeCount;
      continue;
    }
    engine::Tween::Scale(coin, 0.9f, 1.0f);
    engine::Handle<engine::RectTransform> coinHandle(coin);
    engine::Tween::AnchorPos(coin, targetAt, 1.0f).SetEase(engine::Ease::InBack).OnComplete([self, coinHandle, coinValue] {
      UICoinCollect* c = self.Get();
      if (!c) return;
      ++c->completeCount;
      Profile* profile = Profile::Instance();
      // The balance is read again at each landing, so coins gained or spent elsewhere during the
      // flight are kept.
      profile->SetCoinAmount(profile->CoinAmount() + coinValue);
      if (engine::RectTransform* landed = coinHandle.Get()) landed->gameObject()->SetActive(false);
      SoundManager::Instance()->PlayOneShot("CoinSpawn");
    });
    if (const double left = start + moveInterval * static_cast<double>(i + 1) - engine::Time::time(); left > 0)
      co_await engine::Wait::Seconds(left);
  }
  co_await engine::Wait::Until([this, amount] { return completeCount >= amount; });
  if (onComplete) onComplete();
}

}  // namespace game
