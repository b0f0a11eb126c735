/*
 * Keeps a pool of physical coins and pays for those that land. A coin is free when its object is
 * inactive: getCoin activates a free one, and landing or the gather deactivates it again. Landing
 * on the ground layer adds the coin's value to WinPopup::rewardCoinAmount after a short delay,
 * while the gather itself only animates and adds nothing.
 */
#include "game/rewards/CoinManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/DataManager.h"
#include "game/flow/SoundManager.h"
#include "game/foundation/Layers.h"
#include "game/rewards/WinPopup.h"

namespace game {

int Coin::Value() { return DataManager::Instance()->CoinValue; }

void Coin::OnCreate() { Rib = gameObject()->GetComponent<engine::Rigidbody>(); }

void Coin::OnCollisionEnter(const engine::Collision& collision) {
  // A bouncing coin hits the ground several times but is paid once; OnEnable clears the flag when
  // the pool hands the coin out again.
  if (collectedGround) return;
  engine::GameObject* other = collision.gameObject();
  if (!other || other->layer() != foundation::Layers::GROUND) return;
  collectedGround = true;
  engine::Handle<Coin> self(this);
  // Unscaled: a coin lands even while the game is paused.
  engine::Tween::DelayedCall(engine::Random::Range(0.5f, 1.0f), [self] {
    Coin* coin = self.Get();
    if (!coin) return;
    SoundManager::Instance()->PlayOneShot("CoinSpawn");
    // Deactivating is what returns the coin to the pool.
    coin->gameObject()->SetActive(false);
    WinPopup::rewardCoinAmount += Value();
  });
}

void CoinManager::OnCreate() {
  for (int i = 0; i < initedAmount; ++i)
    if (Coin* coin = MakeCoin()) {
      coins.emplace_back(coin);
      coin->gameObject()->SetActive(false);
    }
  Instance = this;
}

// Returns null, with an error logged, when the template is missing or has no Coin, so getCoin can
// return null too and its callers must check.
Coin* CoinManager::MakeCoin() {
  if (!coinTemplate) {
    engine::Log::Error("CoinManager: " + gameObject()->name() + " has no coin template");
    return nullptr;
  }
  engine::GameObject* g = engine::Instantiate(*coinTemplate, transform());
  Coin* coin = g ? g->GetComponent<Coin>() : nullptr;
  if (!coin) engine::Log::Error("CoinManager: the coin template " + coinTemplate->name + " has no Coin");
  return coin;
}

Coin* CoinManager::getCoin() {
  for (auto& h : coins)
    if (Coin* coin = h.Get(); coin && !coin->gameObject()->activeSelf()) {
      coin->gameObject()->SetActive(true);
      return coin;
    }
  Coin* coin = MakeCoin();
  // The pool grows to the largest number of coins out at once, as coins are reused and not removed
  // from the list.
  if (coin) coins.emplace_back(coin);
  return coin;
}

void CoinManager::CollectAllCoin() { StartRoutine(IE_CollectAll()); }

engine::Routine CoinManager::IE_CollectAll() {
  // Goes by index and rereads the size, because getCoin may append during a wait and that would
  // invalidate iterators.
  for (size_t i = 0; i < coins.size(); ++i) {
    Coin* coin = coins[i].Get();
    if (!coin || !coin->gameObject()->activeSelf()) continue;
    // Staggers the coins: with ten of them active, the last sets off about a second after the
    // call.
    co_await engine::Wait::Seconds(0.1);
    // Looked up again because the coin may have been destroyed during the wait.
    coin = coins[i].Get();
    if (!coin) continue;
    // Takes the coin away from gravity and collisions, which would otherwise work against the
    // move.
    if (engine::Rigidbody* rb = coin->Rib.Get()) rb->SetIsKinematic(true);
    engine::Tween::Rotate(coin->transform(), {0, 360, 0}, 1.0f, engine::RotateMode::FastBeyond360).SetRelative();
    engine::Handle<Coin> handle(coin);
    // Without a coinPoint the target is the coin's own place, so it stays there and vanishes after
    // 0.2 s.
    engine::Vec3 to = coinPoint ? coinPoint->position() : coin->transform()->position();
    engine::Tween::Move(coin->transform(), to, 0.2f).OnComplete([handle] {
      if (Coin* c = handle.Get()) c->gameObject()->SetActive(false);
    });
  }
}

}  // namespace game
