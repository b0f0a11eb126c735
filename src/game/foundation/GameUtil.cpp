#include "game/foundation/GameUtil.h"

#include "engine/Localization.h"
#include "game/foundation/KordoUtils.h"

#include <array>

namespace foundation {

std::string GameUtil::GetLocalizationRank(int rank) {
  static constexpr std::array<const char*, 5> kTerms = {"common", "uncommon", "rare", "epic", "legendary"};
  if (rank < 1 || rank > static_cast<int>(kTerms.size())) return {};
  return engine::Localization::Get(kTerms[static_cast<size_t>(rank - 1)]);
}

engine::TweenHandle GameUtil::LandAnimation(engine::Transform* t) {
  if (!t) return {};
  return engine::Tween::ScaleY(t, t->localScale().y * 0.8f, 0.3f).SetEase(engine::Ease::Flash).SetLoops(2, engine::LoopType::Yoyo);
}

void GameUtil::SetLayer(engine::GameObject* g, int layer) { KordoUtils::SetLayerAllChildren(g, layer); }

}  // namespace foundation
