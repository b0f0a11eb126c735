/*
 * Shows one tab at a time and marks its button. Clicks and the initial selection both go through
 * SelectTab, which switches the panels and button looks and records the current index; only a
 * click also raises OnTabClicked. Panels and buttons are matched by their position in the two
 * lists.
 */
#include "game/merge/TabSelector.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace game {

void TabSelector::OnCreate() {
  for (size_t i = 0; i < tabButtons.size(); ++i) {
    // Captured by value, so each handler keeps its own tab's index after the loop has moved on.
    int index = static_cast<int>(i);
    if (auto* b = tabButtons[i].Get()) b->onClick.Add(this, [this, index] { OnTabButtonClick(index); });
  }
  SelectTab(0);
}

void TabSelector::SetLook(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(tabButtons.size())) return;
  engine::Button* b = tabButtons[static_cast<size_t>(index)].Get();
  engine::Image* image = b ? b->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  image->sprite = on ? onButtonSprite : offButtonSprite;
  image->color = on ? onButtonColor : offButtonColor;
}

void TabSelector::SelectTab(int tabIndex) {
  for (size_t i = 0; i < tabs.size(); ++i)
    if (auto* g = tabs[i].Get()) g->SetActive(static_cast<int>(i) == tabIndex);
  // Switching off comes first, so that selecting the current tab again leaves its button lit.
  SetLook(CurrentTabIndex, false);
  SetLook(tabIndex, true);
  CurrentTabIndex = tabIndex;
}

void TabSelector::OnTabButtonClick(int index) {
  SelectTab(index);
  OnTabClicked.Raise(index);
}

}  // namespace game
