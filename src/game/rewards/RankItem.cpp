/*
 * Fills one leaderboard row through setters that return the row, so calls can be chained, and that
 * skip a widget which isn't there.
 */
#include "game/rewards/RankItem.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/rewards/FlagPicture.h"

namespace game {

RankItem* RankItem::SetRank(int rank) {
  Rank = rank;
  if (engine::Text* t = rankText.Get()) t->text = std::to_string(rank);
  return this;
}

RankItem* RankItem::SetName(const std::string& name) {
  if (engine::Text* t = nameText.Get()) t->text = name;
  return this;
}

// Only the alpha changes with the result, so a reused row gets its frame back, tint included, with
// the next flag that can be drawn.
RankItem* RankItem::SetFlag(const std::optional<std::string>& icon) {
  flag = icon.value_or("");
  if (engine::Image* image = flagImage.Get()) {
    const bool painted = PaintFlag(*image, flag);
    // The frame shows only round a flag it could draw.
    image->color.a = painted ? 1.0f : 0.0f;
  }
  return this;
}

}  // namespace game
