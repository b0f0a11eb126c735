/*
 * Turns rank, animal and level numbers into localised text, and hands the landing squash and layer
 * changes to the tween and scene helpers.
 */
#include "game/foundation/GameUtil.h"

#include "engine/Localization.h"
#include "game/foundation/KordoUtils.h"

#include <array>

namespace foundation {

std::string GameUtil::GetLocalizationRank(int rank) {
  static constexpr std::array<const char*, 5> kTerms = {"common", "uncommon", "rare", "epic", "legendary"};
  if (rank < 1 || rank > static_cast<int>(kTerms.size())) return {};
  // Ranks start at 1 and the table at 0, so rank 3 reads index 2, "rare".
  return engine::Localization::Get(kTerms[static_cast<size_t>(rank - 1)]);
}

std::string GameUtil::GetLocalizationLevel(int level) {
  std::string text = engine::Localization::Get("level_number");
  size_t at = text.find("{0}");
  // A pattern without the placeholder still shows the number, after a space.
  if (at == std::string::npos) return text + " " + std::to_string(level);
  return text.replace(at, 3, std::to_string(level));
}

std::string GameUtil::GetLocalizationAnimal(int type) {
  static constexpr std::array<const char*, 5> kTerms = {"crab", "shark", "lighting_fish", "squid", "whale"};
  if (type < 0 || type >= static_cast<int>(kTerms.size())) return {};
  return engine::Localization::Get(kTerms[static_cast<size_t>(type)]);
}

engine::TweenHandle GameUtil::LandAnimation(engine::Transform* t) {
  if (!t) return {};
  // The target comes from the scale at the time of the call: 1 shrinks to 0.8, and the second Yoyo
  // loop brings it back.
  return engine::Tween::ScaleY(t, t->localScale().y * 0.8f, 0.3f).SetEase(engine::Ease::Flash).SetLoops(2, engine::LoopType::Yoyo);
}

void GameUtil::SetLayer(engine::GameObject* g, int layer) { KordoUtils::SetLayerAllChildren(g, layer); }

}  // namespace foundation
