/*
 * Writes the coin balance into a text and listens for changes only while enabled, so enabling also
 * refreshes to catch up.
 */
#include "game/rewards/UICoinBar.h"

#include "engine/ui/Graphic.h"
#include "game/data/Profile.h"

#include <string>

namespace game {

void UICoinBar::OnEnable() {
  Refresh();
  Profile::OnCoinChanged.Add(this, [this] { Refresh(); });
}

void UICoinBar::OnDisable() { Profile::OnCoinChanged.Remove(this); }

void UICoinBar::Refresh() {
  if (engine::Text* t = coinText.Get()) t->text = std::to_string(Profile::Instance()->CoinAmount());
}

}  // namespace game
